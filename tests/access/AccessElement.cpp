/*
 * Helpers for accessibility tests. describe builds a readable locator for a faulty object from its
 * class, name and ancestors. The two role checks sort accessible roles into pressed controls and
 * wider interactive ones, with isInteractive falling back on isPressed.
 */
#include "AccessElement.h"

#include <QQuickItem>
#include <QStringList>

namespace {
// Where an item is drawn, else where the object belongs: a list's rows have no owner.
const QObject *above(const QObject *object)
{
    // A visual parent is preferred over the QObject parent, because list delegates are drawn under
    // an item that does not own them.
    if (const auto *item = qobject_cast<const QQuickItem *>(object); item && item->parentItem())
        return item->parentItem();
    return object->parent();
}
} // namespace

QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("an element without an object");
    QStringList names;
    // At most four ancestors are named, the nearest last. An object "ok" under an unnamed row
    // inside an item "form" reads as its class, then "ok in form/", then the row's class name.
    for (const QObject *up = above(object); up && names.size() < 4; up = above(up))
        names.prepend(up->objectName().isEmpty() ? QString::fromLatin1(up->metaObject()->className())
                                                 : up->objectName());
    return QStringLiteral("%1 %2 in %3")
        .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName(),
             names.join(QLatin1Char('/')));
}

bool isPressed(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ListItem:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
        return true;
    default:
        // Every pressed role also counts as interactive, so those roles are not repeated here.
        return isPressed(role);
    }
}
