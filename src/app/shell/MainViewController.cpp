#include "MainViewController.h"

#include <QVariantMap>

MainViewController::MainViewController(QObject *parent)
    : QObject(parent)
{
}

QVariantList MainViewController::tabs()
{
    static const QStringList titles{QStringLiteral("游戏"), QStringLiteral("开服"), QStringLiteral("搜索"),
                                    QStringLiteral("我的")};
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
    if (index < Navigator::HomeTab || index > Navigator::MineTab || index == m_currentIndex)
        return;
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
}
