/*
 * Turns ToolClass's requests into state the top layer binds to: messages become toasts and are
 * also announced, status requests show or hide the shared status, and alerts join a queue whose
 * head is the one on screen. The getters read the head, and chooseAlertAction removes it, signals
 * the change, then hands the chosen index back to ToolClass under that alert's id.
 */
#include "OverlayCenter.h"

#include "app/platform/ToolClass.h"

#include <QAccessible>
#include <QQuickItem>

OverlayCenter::OverlayCenter(QObject *parent)
    : QObject(parent)
{
    ToolClass *tool = ToolClass::instance();
    connect(tool, &ToolClass::messageRequested, this, [this](const QString &text, bool centred) {
        m_toasts.show(text, centred);
        m_announcements.say(text);
    });
    connect(tool, &ToolClass::statusRequested, this, [this](const QString &text) { setStatus(true, text); });
    // Hiding keeps the current text, so only the visibility changes.
    connect(tool, &ToolClass::statusDismissRequested, this, [this] { setStatus(false, m_statusText); });
    connect(tool, &ToolClass::alertRequested, this,
            [this](int id, const QString &title, const QString &message, const QStringList &actions) {
                m_alerts.enqueue({id, title, message, actions});
                // Only the first alert into an empty queue changes what is on screen; later ones
                // wait behind the head.
                if (m_alerts.size() == 1)
                    Q_EMIT alertChanged();
            });
}

QString OverlayCenter::alertTitle() const
{
    return m_alerts.isEmpty() ? QString() : m_alerts.head().title;
}

QString OverlayCenter::alertMessage() const
{
    return m_alerts.isEmpty() ? QString() : m_alerts.head().message;
}

QStringList OverlayCenter::alertActions() const
{
    return m_alerts.isEmpty() ? QStringList() : m_alerts.head().actions;
}

void OverlayCenter::chooseAlertAction(int index)
{
    if (m_alerts.isEmpty())
        return;
    const Alert answered = m_alerts.dequeue();
    Q_EMIT alertChanged();
    ToolClass::instance()->answerAlert(answered.id, index);
}

void OverlayCenter::setStatus(bool visible, const QString &text)
{
    if (visible == m_statusVisible && text == m_statusText)
        return;
    m_statusVisible = visible;
    m_statusText = text;
    Q_EMIT statusChanged();
}

void OverlayCenter::announce(QQuickItem *item)
{
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
