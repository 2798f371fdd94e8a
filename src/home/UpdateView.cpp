/*
 * Holds the prompt's inputs (announcement map, screen size, delegate) and recomputes its lines,
 * panel, forced flag and second title on every read. Each setter emits the one changed signal,
 * which refreshes all of these. The buttons forward to the delegate and do nothing while none is
 * set or after it is destroyed, as the QPointer then reads null.
 */
#include "UpdateView.h"

#include "VersionCheck.h"

#include <QJsonObject>
#include <QRectF>

UpdateView::UpdateView(QObject *parent)
    : QObject(parent)
{
}

void UpdateView::initWithFrame(QSizeF screen, const QVariantMap &dic)
{
    m_screen = screen;
    m_dic = dic;
    Q_EMIT changed();
}

void UpdateView::setDic(const QVariantMap &dic)
{
    m_dic = dic;
    Q_EMIT changed();
}

void UpdateView::setScreenSize(QSizeF size)
{
    m_screen = size;
    Q_EMIT changed();
}

void UpdateView::setDelegate(HomeVersionCheck *delegate)
{
    m_delegate = delegate;
    Q_EMIT changed();
}

QStringList UpdateView::lines() const
{
    return VersionCheck::noteLines(QJsonObject::fromVariantMap(m_dic));
}

QRectF UpdateView::panel() const
{
    // With 3 note lines on the default 375×667 screen, the height is 190 and the panel is (47.5,
    // 238.5, 280, 190).
    const qreal height = 130 + 20 * lines().size();
    return {(m_screen.width() - PanelWidth) / 2, (m_screen.height() - height) / 2, PanelWidth, height};
}

bool UpdateView::forced() const
{
    return VersionCheck::isForced(QJsonObject::fromVariantMap(m_dic));
}

QString UpdateView::secondTitle() const
{
    return forced() ? tr("取消更新") : tr("下次更新");
}

void UpdateView::updateNow()
{
    if (m_delegate)
        m_delegate->updateRightNow();
}

void UpdateView::nextUpdate()
{
    if (!m_delegate)
        return;
    // When forced, the second button quits through cancelUpdate instead of closing the prompt.
    if (forced())
        m_delegate->cancelUpdate();
    else
        m_delegate->nextUpdate();
}
