#include "LoginVC.h"

#include "LoginVCDelegate.h"
#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogin, "ovenda.login")

namespace {
// Starts the session from an accepted reply; false when it holds no user to start with.
bool startSession(const QString &username, const QJsonValue &reply, const QString &password)
{
    const QJsonValue data = Reply::data(reply);
    if (!data.isObject()) {
        qCWarning(lcLogin) << "an accepted login or registration without a user; nobody is logged in";
        return false;
    }
    UserHelper::startSession(username, data.toObject(), password);
    return true;
}

// Another session began or ended after the request left: its answer is stale.
bool overtaken(quint64 session)
{
    if (TempData::sessionNumber() == session)
        return false;
    qCInfo(lcLogin) << "a login or registration answered after the session changed; it changes nothing";
    return true;
}
} // namespace

LoginVC::LoginVC(QObject *parent)
    : BaseVC(parent)
    , m_gate(new RequestGate(this))
{
    connect(m_gate, &RequestGate::busyChanged, this, &LoginVC::busyChanged);
}

void LoginVC::setDelegete(QObject *delegete)
{
    if (delegete == m_delegete)
        return;
    m_delegete = delegete;
    Q_EMIT delegeteChanged();
}

void LoginVC::viewDidLoad()
{
    m_loginText1 = UserHelper::rememberedUsername();
    Q_EMIT fieldsChanged();
}

void LoginVC::back()
{
    Q_EMIT dismiss();
}

void LoginVC::to_forget()
{
    Q_EMIT pushForgetPsd();
}

void LoginVC::to_register()
{
    if (m_registerViewShown)
        return;
    m_registerViewShown = true;
    Q_EMIT registerViewShownChanged();
}

// Both replies belong to the session, not to the screen: a login or registration the user
// sent finishes even when the screen has been closed meanwhile. But only if no session began
// or ended since it was sent: a late answer must not log a user in over a later login or a
// logout.
void LoginVC::login()
{
    const RequestGate::Pass pass = m_gate->enter();
    if (!pass)
        return;
    const QString username = typed(m_loginText1);
    const QString password = typed(m_loginText2);
    ServerController::loginWithUsername(
        username, password, TempData::sharedview(),
        [screen = QPointer(this), pass, username, password,
         session = TempData::sessionNumber()](const QJsonValue &reply) {
            if (overtaken(session))
                return;
            if (!Reply::acceptOrShowMessage(reply))
                return;
            if (!startSession(username, reply, password)) {
                ToolClass::showMessage(tr("登录失败，请稍后再试"));
                return;
            }
            if (screen)
                Q_EMIT screen->dismiss();
        },
        [pass](const QString &error) { Reply::logError(error); });
}

void LoginVC::registerUser()
{
    const RequestGate::Pass pass = m_gate->enter();
    if (!pass)
        return;
    const QString username = typed(m_registerText1);
    const QString password = typed(m_registerText2);
    ServerController::regWithUsername(
        username, password, typed(m_registerText3), TempData::sharedview(),
        [screen = QPointer(this), pass, username, password,
         session = TempData::sessionNumber()](const QJsonValue &reply) {
            if (overtaken(session))
                return;
            auto *delegate = screen ? qobject_cast<LoginVCDelegate *>(screen->m_delegete.data()) : nullptr;
            if (!Reply::isOk(reply)) {
                if (delegate)
                    delegate->registerFailed();
                Reply::acceptOrShowMessage(reply);
                return;
            }
            if (!startSession(username, reply, password)) {
                // The account exists, but the reply brought no session to start with.
                ToolClass::showMessage(tr("注册成功，请登录"));
                if (screen)
                    screen->showLogin(username);
                return;
            }
            if (screen)
                Q_EMIT screen->dismiss();
            if (delegate)
                delegate->registerSuccess();
        },
        [pass](const QString &error) { Reply::logError(error); });
}

void LoginVC::showLogin(const QString &username)
{
    m_loginText1 = username;
    m_loginText2.clear();
    Q_EMIT fieldsChanged();
    m_registerViewShown = false;
    Q_EMIT registerViewShownChanged();
}
