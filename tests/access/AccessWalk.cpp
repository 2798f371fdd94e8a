#include "AccessWalk.h"
#include "AccessElement.h"
#include "TreeReading.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariant>

namespace {
// The item's `Accessible` attached object, which Qt Quick makes the item's child.
QObject *accessibleOf(const QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

bool isControl(const QQuickItem *item)
{
    if (item->inherits("QQuickMouseArea"))
        return true;
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
           && !item->property("readOnly").toBool();
}

// Whether Tab and Shift+Tab, pressed while the control has the focus, take it elsewhere:
// being on the Tab path is not enough when the control keeps the key (a text area takes
// Tab as a character). A control alone on the path has nowhere to go and passes.
bool tabLeaves(QQuickItem *item)
{
    QQuickWindow *window = item->window();
    if (!window || item->nextItemInFocusChain(true) == item)
        return true;
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        item->forceActiveFocus(Qt::TabFocusReason);
        if (window->activeFocusItem() != item)
            return true; // it passes its focus on to a child, which is walked itself
        QTest::keyClick(window, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        if (window->activeFocusItem() == item)
            return false;
    }
    return true;
}

// The items on the Tab path, tried once the walk is over.
using TabStops = QList<QPointer<QQuickItem>>;

void walkItems(QQuickItem *item, AccessWalk &walk, TabStops &stops)
{
    if (!item->isVisible() || !item->isEnabled())
        return; // neither read nor reached
    if (isControl(item) && item->width() > 0 && item->height() > 0) {
        QObject *attached = accessibleOf(item);
        if (!attached) {
            walk.faults.append(QStringLiteral("unknown to screen readers: ") + describe(item));
        } else if (!attached->property("ignored").toBool()) {
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(item);
            const QString name = control ? control->text(QAccessible::Name).trimmed() : QString();
            if (!control || !isInteractive(control->role()))
                walk.faults.append(QStringLiteral("no interactive role: ") + describe(item));
            else if (name.isEmpty())
                walk.faults.append(QStringLiteral("no name: ") + describe(item));
            else
                ++walk.controls;
            if (!item->activeFocusOnTab())
                walk.faults.append(QStringLiteral("not reached by Tab: ") + describe(item));
            else
                stops.append(item);
        }
    } else if (item->activeFocusOnTab() && item->width() > 0 && item->height() > 0) {
        stops.append(item); // a Controls button, a text area, a list: Tab must leave them too
    }
    // A web page's own items are the web engine's, which keeps (and drops) them as it
    // pleases; screen readers read the page through the engine's own tree.
    if (item->inherits("QQuickWebView") || item->inherits("QQuickWebEngineView"))
        return;
    for (QQuickItem *child : item->childItems())
        walkItems(child, walk, stops);
}

void walkTree(QAccessibleInterface *element, AccessWalk &walk, int depth)
{
    if (!element || !element->isValid() || depth > 100)
        return;
    if (isInteractive(element->role()) && !element->state().invisible) {
        if (element->text(QAccessible::Name).trimmed().isEmpty())
            walk.faults.append(QStringLiteral("no name in the accessibility tree: ") + describe(element->object()));
        else
            ++walk.controls;
    }
    for (int i = 0; i < element->childCount(); ++i)
        walkTree(element->child(i), walk, depth + 1);
}
} // namespace

AccessWalk AccessWalk::of(QQuickWindow *window)
{
    AccessWalk walk;
    // Tab is pressed only once the items are walked: moving the focus may scroll a list,
    // which remakes its delegates.
    TabStops stops;
    walkItems(window->contentItem(), walk, stops);
    for (const QPointer<QQuickItem> &item : std::as_const(stops))
        if (item && item->isVisible() && !tabLeaves(item))
            walk.faults.append(QStringLiteral("Tab does not leave: ") + describe(item));
    walkTree(QAccessible::queryAccessibleInterface(window), walk, 0);
    walk.faults += readingFaults(window);
    return walk;
}
