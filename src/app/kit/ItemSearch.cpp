/*
 * Finds items by objectName with a depth-first walk over child items: the root first, then each
 * child's subtree in order, so first() returns the earliest match in that order.
 */
#include "ItemSearch.h"

#include <QQuickItem>

namespace ItemSearch {
namespace {
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    if (item->objectName() == objectName)
        found->append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, objectName, found);
}
} // namespace

QList<QQuickItem *> all(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    // A null root gives an empty list.
    if (root)
        collect(root, objectName, &found);
    return found;
}

QQuickItem *first(QQuickItem *root, const QString &objectName)
{
    const QList<QQuickItem *> found = all(root, objectName);
    return found.isEmpty() ? nullptr : found.constFirst();
}
} // namespace ItemSearch
