#pragma once

#include "RequestGate.h"
#include "app/kit/BaseVC.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// Changing the logged-in user's password: the current and the new one go to the service,
// the new one typed twice alike; once changed, the user is logged in again with it. Both
// replies are applied to the session even when the screen has gone meanwhile.
class ChangePsdVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString psdText1 MEMBER m_psdText1 NOTIFY fieldsChanged)
    Q_PROPERTY(QString psdText2 MEMBER m_psdText2 NOTIFY fieldsChanged)
    Q_PROPERTY(QString psdText3 MEMBER m_psdText3 NOTIFY fieldsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ChangePsdVC(QObject *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_gate->busy(); }

    Q_INVOKABLE void change(); // "提交"

Q_SIGNALS:
    void fieldsChanged();
    void busyChanged();
    void pop();

private:
    // The change and the new login after it are one action: no second change meanwhile.
    RequestGate *m_gate;
    QString m_psdText1;
    QString m_psdText2;
    QString m_psdText3;
};
