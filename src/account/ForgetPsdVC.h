#pragma once

#include "RequestGate.h"
#include "app/kit/BaseVC.h"
#include "app/kit/SmsCountdown.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// Password recovery for someone who is not logged in: an SMS code to the phone bound to
// the account, then a new password with that code. The code button and its countdown are
// shared by every recovery screen of the run.
class ForgetPsdVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString accTextField MEMBER m_accTextField NOTIFY fieldsChanged)
    Q_PROPERTY(QString codeTextField MEMBER m_codeTextField NOTIFY fieldsChanged)
    Q_PROPERTY(QString psdTextField MEMBER m_psdTextField NOTIFY fieldsChanged)
    Q_PROPERTY(SmsCountdown *codeBtn READ codeBtn CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ForgetPsdVC(QObject *parent = nullptr);

    [[nodiscard]] SmsCountdown *codeBtn() const { return &SmsCountdown::recovery(); }
    [[nodiscard]] bool busy() const { return m_resetGate->busy(); }

    Q_INVOKABLE void getCode(); // the code button
    Q_INVOKABLE void contain(); // "重置密码"

Q_SIGNALS:
    void fieldsChanged();
    void busyChanged();
    void pop();

private:
    RequestGate *m_codeGate;
    RequestGate *m_resetGate;
    QString m_accTextField;
    QString m_codeTextField;
    QString m_psdTextField;
};
