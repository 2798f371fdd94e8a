#include "ForgetPsdVC.h"

#include "CodeRequest.h"
#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

#include <QUrl>

ForgetPsdVC::ForgetPsdVC(QObject *parent)
    : BaseVC(parent)
    , m_codeGate(new RequestGate(this))
    , m_resetGate(new RequestGate(this))
{
    setTitle(tr("找回密码"));
    connect(m_resetGate, &RequestGate::busyChanged, this, &ForgetPsdVC::busyChanged);
}

void ForgetPsdVC::getCode()
{
    // The account may hold any character; on the wire it travels percent-escaped as UTF-8.
    const QString username = typed(QString::fromLatin1(QUrl::toPercentEncoding(m_accTextField)));
    // Normally nobody is logged in here: then no number of its own, only the account.
    const auto user = TempData::getuserdata();
    CodeRequest::send(username, user ? typed(user->mob) : QStringLiteral(""), SmsCountdown::recovery(), *m_codeGate,
                      this);
}

void ForgetPsdVC::contain()
{
    const RequestGate::Pass pass = m_resetGate->enter();
    if (!pass)
        return;
    ServerController::getBackPassword(
        typed(m_accTextField), typed(m_psdTextField), typed(m_codeTextField), this,
        [this, pass](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            ToolClass::showMessage(tr("密码已找回，请重新登录！"));
            TempData::setuserdata(std::nullopt);
            Q_EMIT pop();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
