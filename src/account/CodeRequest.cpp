#include "CodeRequest.h"

#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

#include <QCoreApplication>
#include <QPointer>

void CodeRequest::send(const QString &username, const QString &mobile, SmsCountdown &countdown, RequestGate &gate)
{
    const RequestGate::Pass pass = gate.enter();
    if (!pass)
        return;
    // The SMS goes out whether or not the screen stays, so the shared countdown starts in any
    // case: another screen must not ask again at once. The countdown lives as long as the
    // session object.
    ServerController::getCode(
        username, mobile, TempData::sharedview(),
        [pass, countdown = QPointer(&countdown)](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            if (countdown)
                countdown->start();
            ToolClass::showMessage(QCoreApplication::translate("CodeRequest", "短信已发送，请注意查收!"));
        },
        [pass](const QString &error) { Reply::logError(error); });
}
