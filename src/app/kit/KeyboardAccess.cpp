#include "KeyboardAccess.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QVariant>
#include <optional>

namespace {
// The nearest ancestor of `item` that is of the Qt Quick class `className`.
QQuickItem *ancestorOfClass(QQuickItem *item, const char *className)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (up->inherits(className))
            return up;
    }
    return nullptr;
}

bool isDescendantOf(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// Scrolls the flickable along one axis so that [start, end) (in its own coordinates) shows.
void reveal(QQuickItem *flickable, const char *position, const char *origin, const char *contentSize, qreal start,
            qreal end, qreal viewSize)
{
    const qreal now = flickable->property(position).toReal();
    qreal wanted = now;
    if (end - start > viewSize || start < 0)
        wanted = now + start;
    else if (end > viewSize)
        wanted = now + end - viewSize;
    const qreal first = flickable->property(origin).toReal();
    const qreal last = qMax(first, first + flickable->property(contentSize).toReal() - viewSize);
    wanted = qBound(first, wanted, last);
    if (!qFuzzyCompare(wanted, now))
        flickable->setProperty(position, wanted);
}

// Keeps `item` in view in every list or scrolling page it lies in.
void scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *flickable = ancestorOfClass(item, "QQuickFlickable"); flickable;
         flickable = ancestorOfClass(flickable, "QQuickFlickable")) {
        const QRectF box = item->mapRectToItem(flickable, QRectF(0, 0, item->width(), item->height()));
        reveal(flickable, "contentY", "originY", "contentHeight", box.top(), box.bottom(), flickable->height());
        reveal(flickable, "contentX", "originX", "contentWidth", box.left(), box.right(), flickable->width());
    }
}

// The index of the row of a list or grid view at a point of its content, or -1.
int indexAt(QQuickItem *view, qreal x, qreal y)
{
    int index = -1;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, x), Q_ARG(qreal, y));
    return index;
}

// A list's row by index, scrolled into view (and so made) first.
QQuickItem *rowAt(QQuickItem *view, int index)
{
    constexpr int Contain = 4; // ItemView.Contain
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, Contain));
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

// The list or grid view whose row holds `item`, and the row's index; no view when none.
struct RowPlace
{
    QQuickItem *view = nullptr;
    int index = -1;
};
RowPlace rowPlaceOf(QQuickItem *item)
{
    QQuickItem *view = ancestorOfClass(item, "QQuickItemView");
    auto *content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content)
        return {};
    const QPointF centre = item->mapToItem(content, QPointF(item->width() / 2, item->height() / 2));
    const int index = indexAt(view, centre.x(), centre.y());
    return index < 0 ? RowPlace{} : RowPlace{view, index};
}

bool isWebPage(const QQuickItem *item)
{
    return item->inherits("QQuickWebView") || item->inherits("QQuickWebEngineView");
}

// The web page under `root` that holds `item`, or null. A page's own items are the web
// engine's, of classes built without type information: they are never called, only looked
// for from the page (which a sanitized build can check).
QQuickItem *webPageHolding(QQuickItem *root, const QQuickItem *item)
{
    for (QQuickItem *child : root->childItems()) {
        if (isWebPage(child)) {
            if (child->isAncestorOf(item))
                return child;
        } else if (QQuickItem *page = webPageHolding(child, item)) {
            return page;
        }
    }
    return nullptr;
}

// The first control Tab reaches under `root` (itself included), or null.
QQuickItem *firstControlUnder(QQuickItem *root)
{
    if (!root || !root->isVisible() || !root->isEnabled())
        return nullptr;
    if (root->activeFocusOnTab())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = firstControlUnder(child))
            return found;
    }
    return nullptr;
}
} // namespace

KeyboardAccess::KeyboardAccess(QObject *parent)
    : QObject(parent)
{
}

void KeyboardAccess::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardAccess::onFocusChanged);
        // Lists scroll and pages slide under the mark: it follows them frame by frame.
        connect(m_window, &QQuickWindow::afterAnimating, this, &KeyboardAccess::updateMark);
    }
    onFocusChanged();
    Q_EMIT windowChanged();
}

bool KeyboardAccess::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a window being destroyed still sends events, and is no QQuickWindow then.
    if (event->type() == QEvent::KeyPress && watched == m_window) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyboardAccess::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QQuickItem *item = focused();
    if (item && isWebPage(item))
        return false; // a page (a game) takes every key itself
    // Fields type, move their cursor and take Enter themselves; Up and Down still leave them.
    const bool typing = item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (item && item->inherits("QQuickTextEdit"))
            return false;
        step(key == Qt::Key_Down);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (typing)
            return false;
        turn(key == Qt::Key_Right);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        page(key == Qt::Key_PageDown);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return !typing && activate();
    default:
        return false;
    }
}

QQuickItem *KeyboardAccess::focused() const
{
    return m_focused;
}

bool KeyboardAccess::activate()
{
    QQuickItem *item = focused();
    QAccessibleInterface *control = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleActionInterface *actions = control ? control->actionInterface() : nullptr;
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    for (const QString &action :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        if (names.contains(action)) {
            actions->doAction(action);
            return true;
        }
    }
    return false;
}

void KeyboardAccess::step(bool forward)
{
    if (!m_window)
        return;
    QQuickItem *from = focused() ? focused() : m_window->contentItem();
    // In a list, the next row by the list's order: its rows are made in no fixed order.
    if (const RowPlace place = rowPlaceOf(from); place.view) {
        const int next = place.index + (forward ? 1 : -1);
        if (next >= 0 && next < place.view->property("count").toInt()) {
            if (QQuickItem *control = firstControlUnder(rowAt(place.view, next))) {
                control->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        }
    }
    QQuickItem *next = ownItem(from->nextItemInFocusChain(forward));
    if (next && next != from)
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void KeyboardAccess::turn(bool forward)
{
    QQuickItem *carousel = ancestorOfClass(focused(), "QQuickPathView");
    if (!carousel) {
        step(forward);
        return;
    }
    QMetaObject::invokeMethod(carousel, forward ? "incrementCurrentIndex" : "decrementCurrentIndex");
    if (QQuickItem *shown = firstControlUnder(carousel->property("currentItem").value<QQuickItem *>()))
        shown->forceActiveFocus(Qt::OtherFocusReason);
}

void KeyboardAccess::page(bool forward)
{
    QQuickItem *list = ancestorOfClass(focused(), "QQuickFlickable");
    if (!list)
        return;
    const qreal now = list->property("contentY").toReal();
    const qreal first = list->property("originY").toReal();
    const qreal last = qMax(first, first + list->property("contentHeight").toReal() - list->height());
    list->setProperty("contentY", qBound(first, now + (forward ? list->height() : -list->height()), last));
    // The focus goes to the topmost control then wholly in view, among those on its way.
    const auto inView = [list](QQuickItem *item) {
        const QRectF box = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
        return box.top() >= 0 && box.bottom() <= list->height() ? std::optional<qreal>(box.top()) : std::nullopt;
    };
    QQuickItem *best = nullptr;
    qreal bestTop = 0;
    if (const RowPlace place = rowPlaceOf(focused()); place.view == list) {
        // A list's rows by its own order, from the row at the view's top edge.
        const int top = indexAt(list, list->property("contentX").toReal() + 1, list->property("contentY").toReal() + 1);
        for (int index = qMax(0, top); index < qMin(top + 3, list->property("count").toInt()) && !best; ++index) {
            QQuickItem *control = firstControlUnder(rowAt(list, index));
            if (control && inView(control))
                best = control;
        }
    } else {
        QQuickItem *candidate = focused();
        for (int tries = 0; tries < 1000; ++tries) {
            candidate = ownItem(candidate->nextItemInFocusChain(forward));
            if (!candidate || candidate == focused() || !isDescendantOf(candidate, list))
                break;
            if (const auto top = inView(candidate); top && (!best || *top < bestTop)) {
                best = candidate;
                bestTop = *top;
            }
        }
    }
    if (best)
        best->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QQuickItem *KeyboardAccess::ownItem(QQuickItem *item) const
{
    if (!item || !m_window || item == m_window->contentItem())
        return item;
    QQuickItem *page = webPageHolding(m_window->contentItem(), item);
    return page ? page : item;
}

void KeyboardAccess::onFocusChanged()
{
    if (m_focused)
        disconnect(m_focused, &QQuickItem::visibleChanged, this, &KeyboardAccess::leaveHidden);
    m_focused = ownItem(m_window ? m_window->activeFocusItem() : nullptr);
    if (QQuickItem *item = focused(); item && item->activeFocusOnTab()) {
        // Qt keeps the focus on an item that is hidden (its page covered, its tab left), where
        // keys would act on what is not shown.
        connect(item, &QQuickItem::visibleChanged, this, &KeyboardAccess::leaveHidden, Qt::QueuedConnection);
        if (!item->isVisible())
            QMetaObject::invokeMethod(this, &KeyboardAccess::leaveHidden, Qt::QueuedConnection);
        scrollIntoView(item);
    }
    updateMark();
}

void KeyboardAccess::leaveHidden()
{
    QQuickItem *item = focused();
    if (!item || item->isVisible() || !item->activeFocusOnTab())
        return;
    // From the part still shown: Qt 6.4 finds nothing after an item whose parent is hidden.
    QQuickItem *shown = item->parentItem();
    while (shown && !shown->isVisible())
        shown = shown->parentItem();
    QQuickItem *next = shown ? ownItem(shown->nextItemInFocusChain(true)) : nullptr;
    if (next && next->activeFocusOnTab() && next->isVisible())
        next->forceActiveFocus(Qt::OtherFocusReason);
}

void KeyboardAccess::updateMark()
{
    QQuickItem *item = focused();
    const bool shown = item && item->activeFocusOnTab() && item->isVisible();
    const QRectF box = shown ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    if (shown == m_markShown && box == m_markRect)
        return;
    m_markShown = shown;
    m_markRect = box;
    Q_EMIT markChanged();
}
