#include "LoginVC.h"

#include "LoginVCDelegate.h"
#include "TypedText.h"
#include "service/Reply.h"
#include "service/ServerController.h"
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

void LoginVC::login()
{
    const RequestGate::Pass pass = m_gate->enter();
    if (!pass)
        return;
    const QString username = typed(m_loginText1);
    const QString password = typed(m_loginText2);
    ServerController::loginWithUsername(
        username, password, this,
        [this, pass, username, password](const QJsonValue &reply) {
            if (Reply::acceptOrShowMessage(reply) && startSession(username, reply, password))
                Q_EMIT dismiss();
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
        username, password, typed(m_registerText3), this,
        [this, pass, username, password](const QJsonValue &reply) {
            auto *delegate = qobject_cast<LoginVCDelegate *>(m_delegete.data());
            if (!Reply::isOk(reply)) {
                if (delegate)
                    delegate->registerFailed();
                Reply::acceptOrShowMessage(reply);
                return;
            }
            if (!startSession(username, reply, password))
                return;
            Q_EMIT dismiss();
            if (delegate)
                delegate->registerSuccess();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
