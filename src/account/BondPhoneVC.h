#pragma once

#include "RequestGate.h"
#include "app/kit/BaseVC.h"
#include "app/kit/SmsCountdown.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// Binding a phone number to the logged-in account with an SMS code sent to that number.
// Its code button and countdown are shared by every binding screen of the run, apart from
// the recovery screens'. A binding changes the session user's number only; the remembered
// row keeps the old one until the next login.
class BondPhoneVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mobileText MEMBER m_mobileText NOTIFY fieldsChanged)
    Q_PROPERTY(QString codeText MEMBER m_codeText NOTIFY fieldsChanged)
    Q_PROPERTY(SmsCountdown *codeBtn READ codeBtn CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit BondPhoneVC(QObject *parent = nullptr);

    [[nodiscard]] SmsCountdown *codeBtn() const { return &SmsCountdown::binding(); }
    [[nodiscard]] bool busy() const { return m_bondGate->busy(); }

    Q_INVOKABLE void getCode(); // the code button
    Q_INVOKABLE void bond(); // the submit button

Q_SIGNALS:
    void fieldsChanged();
    void busyChanged();
    void pop();

private:
    RequestGate *m_codeGate;
    RequestGate *m_bondGate;
    QString m_mobileText;
    QString m_codeText;
};
