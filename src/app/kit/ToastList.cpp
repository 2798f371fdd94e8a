/*
 * Lays toasts out and keeps them as a list model for QML: show measures the text, places a box on
 * the current screen size, appends a row and schedules that row's removal by id after FadeMs.
 * Geometry is fixed when a toast is shown, so a later screen size only affects later toasts.
 */
#include "ToastList.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTimer>
#include <cmath>

ToastList::ToastList(QObject *parent)
    : QAbstractListModel(parent)
{
}

QSizeF ToastList::measure(const QString &text)
{
    QFont font(QStringLiteral("HelveticaNeue"));
    font.setPixelSize(17); // points are the view's logical pixels
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, MaxTextWidth, MaxTextHeight),
                                                           Qt::TextWrapAnywhere | Qt::AlignLeft, text);
    // Both sides are capped at the limits and rounded up to whole points, so the box has room for
    // a fractional text width.
    return {std::ceil(qMin(bounds.width(), MaxTextWidth)), std::ceil(qMin(bounds.height(), MaxTextHeight))};
}

ToastList::Toast ToastList::layout(const QString &text, QSizeF screen, bool centred)
{
    const QSizeF size = measure(text);
    Toast toast;
    toast.text = text;
    // Padding is 10 on each side and 5 above and below, matching textRect; e.g. text measured
    // 120×20 on a 375×667 screen gives a 140×30 box at (117.5, 318.5) when centred, or with top
    // 567 when not.
    const qreal boxWidth = size.width() + 20;
    const qreal boxHeight = size.height() + 10;
    const qreal top = centred ? (screen.height() - boxHeight) / 2 : screen.height() - BottomGap;
    toast.box = QRectF((screen.width() - boxWidth) / 2, top, boxWidth, boxHeight);
    toast.textRect = QRectF(10, 5, size.width(), size.height());
    return toast;
}

void ToastList::show(const QString &text, bool centred)
{
    Toast toast = layout(text, m_screen, centred);
    toast.id = m_nextId++;
    beginInsertRows({}, int(m_toasts.size()), int(m_toasts.size()));
    m_toasts.append(toast);
    endInsertRows();
    // Removal goes by id, not row, because earlier toasts leaving shift the rows; the timer is
    // tied to this object, so it does not fire after the list is destroyed.
    QTimer::singleShot(FadeMs, this, [this, id = toast.id] { remove(id); });
}

void ToastList::remove(int id)
{
    for (int row = 0; row < m_toasts.size(); ++row) {
        if (m_toasts.at(row).id != id)
            continue;
        beginRemoveRows({}, row, row);
        m_toasts.removeAt(row);
        endRemoveRows();
        return;
    }
}

int ToastList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant ToastList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_toasts.size())
        return {};
    const Toast &toast = m_toasts.at(index.row());
    switch (role) {
    case TextRole:
        return toast.text;
    case BoxRole:
        return toast.box;
    case TextRectRole:
        return toast.textRect;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastList::roleNames() const
{
    return {{TextRole, "text"}, {BoxRole, "box"}, {TextRectRole, "textRect"}};
}

void ToastList::setScreenSize(QSizeF size)
{
    if (size == m_screen)
        return;
    m_screen = size;
    Q_EMIT screenSizeChanged();
}
