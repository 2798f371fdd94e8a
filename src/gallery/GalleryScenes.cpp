#include "GalleryScenes.h"

#include "app/ToolClass.h"
#include "store/DBHelper.h"
#include "store/GameModel.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace {
QList<GalleryScene> shellScenes()
{
    QList<GalleryScene> scenes;
    for (int page = 0; page < 3; ++page) {
        GalleryScene scene{QStringLiteral("guide-%1").arg(page + 1), QStringLiteral("Launch guide, page %1").arg(page + 1)};
        scene.firstStart = true;
        scene.prepare = [page](const GalleryStage &stage) {
            if (QQuickItem *pages = stage.find(QStringLiteral("guidePages")))
                pages->setProperty("contentX", page * stage.window->width());
        };
        scenes.append(scene);
    }
    const QStringList tabs{QStringLiteral("home"), QStringLiteral("servers"), QStringLiteral("search"),
                           QStringLiteral("mine")};
    for (int i = 1; i < tabs.size(); ++i) {
        GalleryScene scene{QStringLiteral("tab-%1").arg(tabs.at(i)), QStringLiteral("Tab %1").arg(i)};
        scene.prepare = [i](const GalleryStage &stage) { stage.selectTab(i); };
        scenes.append(scene);
    }
    GalleryScene toast{QStringLiteral("toast"), QStringLiteral("Toasts: near the bottom, and a long one centred")};
    toast.prepare = [](const GalleryStage &) {
        ToolClass::showMessage(QStringLiteral("获取网络数据失败，请检查您的网络"));
        ToolClass::showMessage1(QStringLiteral("礼包领取成功，兑换码---A7K2-9QX3-MM4Z，请尽快到游戏中兑换使用"));
    };
    toast.settleMs = 300;
    scenes.append(toast);
    GalleryScene status{QStringLiteral("status-overlay"), QStringLiteral("Status overlay")};
    status.prepare = [](const GalleryStage &) { ToolClass::showStatus(QStringLiteral("加载中...")); };
    scenes.append(status);
    GalleryScene alert{QStringLiteral("alert"), QStringLiteral("Alert with two actions")};
    alert.prepare = [](const GalleryStage &) {
        ToolClass::alert(QStringLiteral("提示"), QStringLiteral("您确定要退出游戏吗？"),
                         {QStringLiteral("执意离去"), QStringLiteral("再玩会儿")});
    };
    scenes.append(alert);
    return scenes;
}

// Plays the first few H5 games of the list into the history, as the rows' "开始" would.
void rememberPlayed(QObject *home, int count)
{
    auto *list = home->property("h5Ary").value<QAbstractItemModel *>();
    DBHelper database;
    for (int row = 0; list && row < qMin(count, list->rowCount()); ++row) {
        const auto game = list->data(list->index(row, 0), Qt::UserRole).value<GameModel>();
        database.insertH5Game(game.gamename, game.h5url, game.gameicon);
    }
    database.close();
}

QList<GalleryScene> homeScenes()
{
    QList<GalleryScene> scenes;
    scenes.append({QStringLiteral("home-mobile"), QStringLiteral("Home: 手游 with banners")});
    GalleryScene compact{QStringLiteral("home-mobile-320x480"), QStringLiteral("Home: 手游 on a 320 × 480 phone")};
    compact.screen = {320, 480};
    scenes.append(compact);

    GalleryScene h5{QStringLiteral("home-h5"), QStringLiteral("Home: H5dov, nothing played yet")};
    h5.prepare = [](const GalleryStage &stage) {
        QMetaObject::invokeMethod(stage.screen(QStringLiteral("homeView")), "changeSegment", Q_ARG(int, 1));
    };
    scenes.append(h5);

    GalleryScene played{QStringLiteral("home-h5-played"), QStringLiteral("Home: H5dov with the played strip")};
    played.prepare = [](const GalleryStage &stage) {
        QObject *home = stage.screen(QStringLiteral("homeView"));
        QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 1));
        GalleryStage::wait(600);
        rememberPlayed(home, 5);
        QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 0));
        QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 1));
    };
    played.settleMs = 1200;
    scenes.append(played);

    GalleryScene share{QStringLiteral("home-share"), QStringLiteral("Share panel over the dimmed tabs")};
    share.prepare = [](const GalleryStage &stage) {
        QMetaObject::invokeMethod(stage.screen(QStringLiteral("homeView")), "share");
    };
    scenes.append(share);

    GalleryScene update{QStringLiteral("home-update"), QStringLiteral("Update prompt (service announces 1.1)")};
    update.serviceArgs = QStringList{QStringLiteral("--announce-version"), QStringLiteral("1.1")};
    scenes.append(update);
    GalleryScene forced{QStringLiteral("home-update-forced"), QStringLiteral("Forced update prompt")};
    forced.serviceArgs = QStringList{QStringLiteral("--announce-version"), QStringLiteral("2.0"),
                                     QStringLiteral("--force-update")};
    scenes.append(forced);
    return scenes;
}
} // namespace

QList<GalleryScene> galleryScenes()
{
    return shellScenes() + homeScenes();
}
