#pragma once

#include "Announcements.h"
#include "ToastList.h"

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the window's top layer draws for the whole application: the toasts, the one shared
// status overlay and the alerts, fed by ToolClass's requests. Alerts come one at a time,
// in the order they were asked for. Toasts are also said to screen readers, as the shell
// says each page it shows.
class QQuickItem;

class OverlayCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ToastList *toasts READ toasts CONSTANT)
    Q_PROPERTY(Announcements *announcements READ announcements CONSTANT)
    Q_PROPERTY(bool statusVisible READ statusVisible NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(bool alertVisible READ alertVisible NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(QStringList alertActions READ alertActions NOTIFY alertChanged)

public:
    explicit OverlayCenter(QObject *parent = nullptr);

    [[nodiscard]] ToastList *toasts() { return &m_toasts; }
    [[nodiscard]] Announcements *announcements() { return &m_announcements; }
    [[nodiscard]] bool statusVisible() const { return m_statusVisible; }
    [[nodiscard]] QString statusText() const { return m_statusText; }
    [[nodiscard]] bool alertVisible() const { return !m_alerts.isEmpty(); }
    [[nodiscard]] QString alertTitle() const;
    [[nodiscard]] QString alertMessage() const;
    [[nodiscard]] QStringList alertActions() const;

    // The user picked the action at index of the alert on screen.
    Q_INVOKABLE void chooseAlertAction(int index);
    // The user closed the alert on screen without picking an action (Escape): its caller
    // hears -1.
    Q_INVOKABLE void dismissAlert() { chooseAlertAction(-1); }
    // Tells screen readers that `item` (an alert) appeared, to be read out at once.
    Q_INVOKABLE static void announce(QQuickItem *item);

Q_SIGNALS:
    void statusChanged();
    void alertChanged();

private:
    struct Alert
    {
        int id;
        QString title;
        QString message;
        QStringList actions;
    };
    void setStatus(bool visible, const QString &text);

    ToastList m_toasts;
    Announcements m_announcements;
    bool m_statusVisible = false;
    QString m_statusText;
    QQueue<Alert> m_alerts;
};
