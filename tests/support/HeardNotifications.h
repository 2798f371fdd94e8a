#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>

// What a screen reader hears of the notifications under an item, asked the way Orca asks:
// it hears that a notification showed, and asks for its name later, when `heard()` is read;
// one gone by then is heard without a name, as "". Offscreen there is no accessibility bridge
// to pass on Qt's show events, so the notifications' own visibility stands in for them:
// those present when listening starts are followed.
class HeardNotifications : public QObject
{
public:
    explicit HeardNotifications(QQuickItem *root) { listen(root); }

    // The name of each notification shown so far, in the order they showed.
    [[nodiscard]] QStringList heard() const
    {
        QStringList names;
        for (const QPointer<QQuickItem> &shown : m_shown) {
            QAccessibleInterface *element = shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
            names.append(element ? element->text(QAccessible::Name) : QString());
        }
        return names;
    }

private:
    void listen(QQuickItem *item)
    {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
        if (element && element->role() == QAccessible::Notification) {
            connect(item, &QQuickItem::visibleChanged, this, [this, item] {
                if (item->isVisible())
                    m_shown.append(item);
            });
        }
        for (QQuickItem *child : item->childItems())
            listen(child);
    }

    QList<QPointer<QQuickItem>> m_shown;
};
