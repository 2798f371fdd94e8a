/*
 * Describes the tab bar entries and keeps the selected tab within Navigator's range.
 */
#include "MainViewController.h"

#include <QVariantMap>

MainViewController::MainViewController(QObject *parent)
    : QObject(parent)
{
}

QVariantList MainViewController::tabs()
{
    // Titles go through tr() on every call, so they follow the current language; the image names
    // never change, so they are built once.
    const QStringList titles{tr("游戏"), tr("开服"), tr("搜索"), tr("我的")};
    static const QStringList images{QStringLiteral("game"), QStringLiteral("server"), QStringLiteral("search"),
                                    QStringLiteral("mine")};
    QVariantList tabs;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        tabs.append(QVariantMap{{QStringLiteral("title"), titles.at(i)},
                                {QStringLiteral("image"), images.at(i)},
                                {QStringLiteral("selectedImage"), images.at(i) + QLatin1String("_color")}});
    }
    return tabs;
}

void MainViewController::selectTab(int index)
{
    // An out-of-range index or the tab already selected is ignored, so no change signal is
    // emitted.
    if (index < Navigator::HomeTab || index > Navigator::MineTab || index == m_currentIndex)
        return;
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
}
