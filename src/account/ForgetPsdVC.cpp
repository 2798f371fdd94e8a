#include "ForgetPsdVC.h"

#include "CodeRequest.h"
#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

#include <QPointer>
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
    CodeRequest::send(username, user ? typed(user->mob) : QStringLiteral(""), SmsCountdown::recovery(), *m_codeGate);
}

void ForgetPsdVC::contain()
{
    const RequestGate::Pass pass = m_resetGate->enter();
    if (!pass)
        return;
    // The service resets the password whether or not the screen stays: the outcome belongs to
    // the session, and is told even after the screen has closed.
    ServerController::getBackPassword(
        typed(m_accTextField), typed(m_psdTextField), typed(m_codeTextField), TempData::sharedview(),
        [screen = QPointer(this), pass, session = TempData::sessionNumber()](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            ToolClass::showMessage(tr("密码已找回，请重新登录！"));
            // Whoever logged in since the request left is not logged out by it.
            if (TempData::sessionNumber() == session)
                TempData::setuserdata(std::nullopt);
            if (screen)
                Q_EMIT screen->pop();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
