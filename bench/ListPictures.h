#pragma once

#include <QQuickItem>
#include <QString>

// Whether a list shows its rows' pictures: the rows lying in the list's viewport and, of
// those, the ones whose picture item (found by objectName in the row) has its image Ready.
// Qt Quick only, so that the plain programs measured beside the app link nothing of it.
namespace ListPictures {
constexpr int ImageReady = 1; // QQuickImageBase::Ready
// From the pictures shown to the memory read, for the app and the plain list alike.
constexpr int SettleMs = 1500;
constexpr int TimeoutMs = 30000;

struct Shown
{
    int rows = 0; // rows with a picture item, at least partly in view
    int ready = 0; // of those, the ones whose picture is Ready
    [[nodiscard]] bool complete() const { return rows > 0 && ready == rows; }
};

inline QQuickItem *findNamed(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findNamed(child, objectName))
            return found;
    return nullptr;
}

// `list` is a ListView; its delegates are the children of its content item (a pooled or
// hidden one is not visible). The header and footer hold no item named `pictureName`.
inline Shown inView(QQuickItem *list, const QString &pictureName)
{
    Shown shown;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    if (!content)
        return shown;
    for (QQuickItem *row : content->childItems()) {
        if (!row->isVisible())
            continue;
        const QRectF place = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        if (place.bottom() <= 0 || place.top() >= list->height())
            continue;
        QQuickItem *picture = findNamed(row, pictureName);
        if (!picture)
            continue;
        ++shown.rows;
        if (picture->property("status").toInt() == ImageReady)
            ++shown.ready;
    }
    return shown;
}
} // namespace ListPictures
