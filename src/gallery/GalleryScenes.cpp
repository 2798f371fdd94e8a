#include "GalleryScenes.h"

#include "app/ToolClass.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace {
// Items made by loaders and views have no QObject parent to search: walk the visual tree.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

void selectTab(QQuickItem *mainView, int index)
{
    if (auto *controller = mainView ? mainView->property("controller").value<QObject *>() : nullptr)
        controller->setProperty("currentIndex", index);
}

QList<GalleryScene> shellScenes()
{
    QList<GalleryScene> scenes;
    for (int page = 0; page < 3; ++page) {
        scenes.append({QStringLiteral("guide-%1").arg(page + 1), QStringLiteral("Launch guide, page %1").arg(page + 1),
                       {375, 667}, true,
                       [page](QQuickWindow *window, QQuickItem *) {
                           if (auto *pages = findItem(window->contentItem(), QStringLiteral("guidePages")))
                               pages->setProperty("contentX", page * window->width());
                       }});
    }
    const QStringList tabs{QStringLiteral("home"), QStringLiteral("servers"), QStringLiteral("search"),
                           QStringLiteral("mine")};
    for (int i = 0; i < tabs.size(); ++i) {
        scenes.append({QStringLiteral("tab-%1").arg(tabs.at(i)), QStringLiteral("Tab %1").arg(i), {375, 667}, false,
                       [i](QQuickWindow *, QQuickItem *mainView) { selectTab(mainView, i); }});
    }
    scenes.append({QStringLiteral("toast"), QStringLiteral("Toasts: bottom, and a long one centred"), {375, 667}, false,
                   [](QQuickWindow *, QQuickItem *) {
                       ToolClass::showMessage(QStringLiteral("获取网络数据失败，请检查您的网络"));
                       ToolClass::showMessage1(QStringLiteral("礼包领取成功，兑换码---A7K2-9QX3-MM4Z，请尽快到游戏中兑换使用"));
                   },
                   300});
    scenes.append({QStringLiteral("status-overlay"), QStringLiteral("Status overlay"), {375, 667}, false,
                   [](QQuickWindow *, QQuickItem *) { ToolClass::showStatus(QStringLiteral("加载中...")); }});
    scenes.append({QStringLiteral("alert"), QStringLiteral("Alert with two actions"), {375, 667}, false,
                   [](QQuickWindow *, QQuickItem *) {
                       ToolClass::alert(QStringLiteral("提示"), QStringLiteral("确定要退出游戏吗？"),
                                        {QStringLiteral("取消"), QStringLiteral("确定")});
                   }});
    return scenes;
}
} // namespace

QList<GalleryScene> galleryScenes()
{
    return shellScenes();
}
