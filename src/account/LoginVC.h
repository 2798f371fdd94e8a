#pragma once

#include "RequestGate.h"
#include "app/kit/BaseVC.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Logging in and registering: two panels, of which the login one shows first. What is typed
// is sent as it stands; an accepted reply starts the session (the user remembered, the
// secrets in the credential store) and closes the screen; a refusal shows the service's
// message and keeps every field. An accepted reply without a user is told as a failed login,
// or, for a registration, as an account to log in to.
class LoginVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString loginText1 MEMBER m_loginText1 NOTIFY fieldsChanged)
    Q_PROPERTY(QString loginText2 MEMBER m_loginText2 NOTIFY fieldsChanged)
    Q_PROPERTY(QString registerText1 MEMBER m_registerText1 NOTIFY fieldsChanged)
    Q_PROPERTY(QString registerText2 MEMBER m_registerText2 NOTIFY fieldsChanged)
    Q_PROPERTY(QString registerText3 MEMBER m_registerText3 NOTIFY fieldsChanged)
    Q_PROPERTY(bool registerViewShown READ registerViewShown NOTIFY registerViewShownChanged)
    // Told how a registration ended (a LoginVCDelegate); not owned.
    Q_PROPERTY(QObject *delegete READ delegete WRITE setDelegete NOTIFY delegeteChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LoginVC(QObject *parent = nullptr);

    [[nodiscard]] bool registerViewShown() const { return m_registerViewShown; }
    [[nodiscard]] QObject *delegete() const { return m_delegete; }
    void setDelegete(QObject *delegete);
    [[nodiscard]] bool busy() const { return m_gate->busy(); }

    // Fills the login name with the remembered user's, when there is one.
    Q_INVOKABLE void viewDidLoad();

    Q_INVOKABLE void back(); // "取消"
    Q_INVOKABLE void to_forget(); // "忘记密码？"
    Q_INVOKABLE void to_register(); // "注册" under the login fields
    Q_INVOKABLE void login(); // "登录"
    Q_INVOKABLE void registerUser(); // "注册" of the registration panel

Q_SIGNALS:
    void fieldsChanged();
    void registerViewShownChanged();
    void delegeteChanged();
    void busyChanged();

    void dismiss();
    void pushForgetPsd();

private:
    // Back to the login panel with `username` filled in.
    void showLogin(const QString &username);

    // One request at a time from either panel.
    RequestGate *m_gate;
    QString m_loginText1;
    QString m_loginText2;
    QString m_registerText1;
    QString m_registerText2;
    QString m_registerText3;
    bool m_registerViewShown = false;
    QPointer<QObject> m_delegete;
};
