#include "TreeReading.h"
#include "AccessElement.h"

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocumentFragment>
#include <QVariant>

namespace {
// One element of the accessibility tree as a screen reader meets it.
struct Element
{
    QPointer<QObject> object;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QRect rect; // on the screen
    bool shown = false;
    bool inList = false; // under an element that is a list
};

void collect(QAccessibleInterface *element, bool inList, QList<Element> &elements, int depth)
{
    if (!element || !element->isValid() || depth > 100)
        return;
    const QAccessible::State state = element->state();
    elements.append({element->object(), element->role(), element->text(QAccessible::Name).simplified(),
                     element->text(QAccessible::Description).simplified(), element->rect(), !state.invisible, inList});
    const bool list = inList || element->role() == QAccessible::List;
    for (int i = 0; i < element->childCount(); ++i)
        collect(element->child(i), list, elements, depth + 1);
}

bool fromOurQml(const QObject *object)
{
    const QQmlContext *context = qmlContext(object);
    return context && context->baseUrl().toString().startsWith(QStringLiteral("qrc:/Ovenda/"));
}

// The text as drawn, without the markup of styled or rich text.
QString drawnText(const QQuickItem *text)
{
    enum Format { PlainText = 0, RichText = 1, AutoText = 2, MarkdownText = 3, StyledText = 4 };
    QString shown = text->property("text").toString();
    const int format = text->property("textFormat").toInt();
    if (format == RichText || format == StyledText || (format == AutoText && Qt::mightBeRichText(shown)))
        shown = QTextDocumentFragment::fromHtml(shown).toPlainText();
    return shown.simplified();
}

// Where on the screen the item can be seen: cut by every clipping item above it and by the
// window; empty when it is out of sight or fully transparent.
QRect seenRect(const QQuickItem *item)
{
    // The item's own box, where its accessible element lies, even where its text runs over.
    const QRectF box(0, 0, item->width(), item->height());
    QRectF seen = item->mapRectToScene(box.isEmpty() ? item->boundingRect() : box);
    qreal opacity = 1;
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        opacity *= up->opacity();
        if (up != item && up->clip())
            seen &= up->mapRectToScene(up->boundingRect());
    }
    seen &= QRectF(QPointF(), item->window()->size());
    if (opacity < 0.01 || seen.isEmpty())
        return {};
    return QRectF(item->mapToGlobal(item->mapFromScene(seen.topLeft())), seen.size()).toRect();
}

void findTexts(QQuickItem *item, QList<QQuickItem *> &texts)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText") && fromOurQml(item))
        texts.append(item);
    // A web page's items are the web engine's, made and dropped as it pleases.
    if (item->inherits("QQuickWebView") || item->inherits("QQuickWebEngineView"))
        return;
    for (QQuickItem *child : item->childItems())
        findTexts(child, texts);
}

void unspokenTexts(QQuickWindow *window, const QList<Element> &elements, QStringList &faults)
{
    QList<QQuickItem *> texts;
    findTexts(window->contentItem(), texts);
    for (QQuickItem *text : std::as_const(texts)) {
        const QString drawn = drawnText(text);
        const QRect seen = seenRect(text);
        if (drawn.isEmpty() || seen.isEmpty())
            continue;
        const bool spoken = std::any_of(elements.begin(), elements.end(), [&](const Element &element) {
            return element.shown && element.rect.contains(seen.center())
                   && (element.name.contains(drawn) || element.description.contains(drawn));
        });
        if (!spoken)
            faults.append(QStringLiteral("text not spoken: \"%1\" of ").arg(drawn) + describe(text));
    }
}

void sameNamedControls(const QList<Element> &elements, QStringList &faults)
{
    QHash<QString, const Element *> named;
    for (const Element &element : elements) {
        if (!element.shown || !isPressed(element.role) || element.name.isEmpty())
            continue;
        const Element *other = named.value(element.name);
        if (other)
            faults.append(QStringLiteral("two controls named \"%1\": %2 and %3")
                              .arg(element.name, describe(other->object), describe(element.object)));
        else
            named.insert(element.name, &element);
    }
}

// The item view an element lies in, and the view's delegate that holds it.
std::pair<QQuickItem *, QQuickItem *> viewAndRow(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    for (QQuickItem *up = item; up && up->parentItem(); up = up->parentItem()) {
        QQuickItem *content = up->parentItem();
        QQuickItem *view = content->parentItem();
        if (view && view->inherits("QQuickItemView")
            && view->property("contentItem").value<QQuickItem *>() == content) {
            // A view's header and footer are no rows of it.
            if (up == view->property("headerItem").value<QQuickItem *>()
                || up == view->property("footerItem").value<QQuickItem *>())
                return {nullptr, nullptr};
            return {view, up};
        }
    }
    return {nullptr, nullptr};
}

void ungroupedRows(const QList<Element> &elements, QStringList &faults)
{
    QHash<QQuickItem *, QQuickItem *> rows; // each row of a list view that speaks, to its view
    QSet<QQuickItem *> rowsWithItem;
    for (const Element &element : elements) {
        if (!element.shown)
            continue;
        if (element.role == QAccessible::ListItem && !element.inList)
            faults.append(QStringLiteral("list row outside a list: ") + describe(element.object));
        const auto [view, row] = viewAndRow(element.object);
        if (!view || !fromOurQml(view))
            continue;
        rows.insert(row, view);
        if (element.role == QAccessible::ListItem)
            rowsWithItem.insert(row);
    }
    QSet<QQuickItem *> views;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        if (!rowsWithItem.contains(row.key()))
            faults.append(QStringLiteral("a list view's row is no list row: ") + describe(row.key()));
        views.insert(row.value());
    }
    for (QQuickItem *view : std::as_const(views)) {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(view);
        if (!element || element->role() != QAccessible::List)
            faults.append(QStringLiteral("a list view that is no list: ") + describe(view));
    }
}
} // namespace

QStringList readingFaults(QQuickWindow *window)
{
    QList<Element> elements;
    collect(QAccessible::queryAccessibleInterface(window), false, elements, 0);
    QStringList faults;
    unspokenTexts(window, elements, faults);
    sameNamedControls(elements, faults);
    ungroupedRows(elements, faults);
    return faults;
}
