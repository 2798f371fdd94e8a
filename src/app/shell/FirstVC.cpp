/*
 * Tracks the guide's page from scroll offsets and asks for the tabs.
 */
#include "FirstVC.h"

#include <cmath>

FirstVC::FirstVC(QObject *parent)
    : BaseVC(parent)
{
}

QStringList FirstVC::pictures()
{
    QStringList names;
    for (int i = 1; i <= 3; ++i)
        names.append(QStringLiteral("zbk_yd_%1.png").arg(i));
    return names;
}

void FirstVC::scrollViewDidScroll(qreal offsetX, qreal width)
{
    if (width <= 0)
        return;
    // The page turns at the halfway point: at width 400, offset 150 gives page 0 and offset 250
    // gives page 1.
    const int page = int(std::floor((offsetX - width / 2) / width)) + 1;
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    Q_EMIT currentPageChanged();
}

void FirstVC::startTapped()
{
    Q_EMIT presentMainTabs();
}
