#pragma once

#include <QList>
#include <QString>

class QQuickItem;

// Items by objectName in the visual tree under a root. Items made by loaders, views and
// repeaters have no QObject parent to search, so the walk follows child items.
namespace ItemSearch {
[[nodiscard]] QList<QQuickItem *> all(QQuickItem *root, const QString &objectName);
[[nodiscard]] QQuickItem *first(QQuickItem *root, const QString &objectName);
} // namespace ItemSearch
