#include "CodeRequest.h"

#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"

#include <QCoreApplication>

void CodeRequest::send(const QString &username, const QString &mobile, SmsCountdown &countdown, RequestGate &gate,
                       const QObject *context)
{
    const RequestGate::Pass pass = gate.enter();
    if (!pass)
        return;
    ServerController::getCode(
        username, mobile, context,
        [pass, &countdown](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            countdown.start();
            ToolClass::showMessage(QCoreApplication::translate("CodeRequest", "短信已发送，请注意查收!"));
        },
        [pass](const QString &error) { Reply::logError(error); });
}
