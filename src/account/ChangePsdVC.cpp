#include "ChangePsdVC.h"

#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcChangePsd, "ovenda.changepsd")

namespace {
// The new login after an accepted change. Like the change, it belongs to the session, not to
// the screen: it finishes after the screen has gone, so the session and the stored password
// follow the service's.
void logInAgain(const QString &username, const QString &password, quint64 session, QPointer<ChangePsdVC> screen,
                RequestGate::Pass pass)
{
    ServerController::loginWithUsername(
        username, password, TempData::sharedview(),
        [screen, pass, password, username, session](const QJsonValue &reply) {
            if (TempData::sessionNumber() != session || !Reply::acceptOrShowMessage(reply))
                return;
            const QJsonValue data = Reply::data(reply);
            if (!data.isObject()) {
                qCWarning(lcChangePsd) << "the new login was accepted without a user; the session stays";
                return;
            }
            // Remembered under the name the service gives back.
            const QJsonObject record = data.toObject();
            const QString name = record.value(QLatin1String("username")).toString();
            UserHelper::startSession(name.isEmpty() ? username : name, record, password);
            if (screen)
                Q_EMIT screen->pop();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
} // namespace

ChangePsdVC::ChangePsdVC(QObject *parent)
    : BaseVC(parent)
    , m_gate(new RequestGate(this))
{
    setTitle(tr("修改密码"));
    connect(m_gate, &RequestGate::busyChanged, this, &ChangePsdVC::busyChanged);
}

void ChangePsdVC::change()
{
    const auto user = TempData::getuserdata();
    if (!user)
        return; // the profile opens this screen for a logged-in user only
    if (m_psdText2 != m_psdText3) {
        ToolClass::showMessage(tr("两次输入的新密码不一致"));
        return;
    }
    const RequestGate::Pass pass = m_gate->enter();
    if (!pass)
        return;
    const QString password = typed(m_psdText2);
    ServerController::changePassword(
        user->username, password, typed(m_psdText1), user->token, TempData::sharedview(),
        [screen = QPointer(this), pass, username = user->username, password,
         session = TempData::sessionNumber()](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            ToolClass::showMessage(tr("修改成功"));
            // A user who logged out meanwhile is not logged in again.
            if (TempData::sessionNumber() == session)
                logInAgain(username, password, session, screen, pass);
        },
        [pass](const QString &error) { Reply::logError(error); });
}
