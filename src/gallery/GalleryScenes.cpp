/*
 * Assembles the gallery's full list of scenes: the shell (launch guide, tabs, toasts, overlays),
 * the home tab, the game detail and H5 player screens, then the discover, gift and account lists,
 * in that order. Each scene names its picture, sets its screen size, language or service arguments
 * and, in prepare, drives the running app through a GalleryStage: selecting tabs, calling screen
 * methods by name, opening pages through the navigator or writing records to the database. Some
 * scenes bring about states that otherwise need failures or time: the service address pointed
 * where nothing listens, a download served by a StalledFileServer, and the H5 player's view built
 * in this process from inline QML.
 */
#include "GalleryScenes.h"
#include "StalledFileServer.h"

#include "app/kit/FileDownloads.h"
#include "app/kit/Navigator.h"
#include "app/platform/ToolClass.h"
#include "home/PlayH5GameVC.h"
#include "service/AppConfig.h"
#include "store/DBHelper.h"
#include "store/GameModel.h"
#include "store/PlayedH5Games.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace {
QList<GalleryScene> shellScenes()
{
    QList<GalleryScene> scenes;
    // Three guide pages, each reached by setting contentX to page times the window width; on the
    // 375-point screen the third page (page 2) gives contentX 750.
    for (int page = 0; page < 3; ++page) {
        GalleryScene scene{QStringLiteral("guide-%1").arg(page + 1),
                           QStringLiteral("Launch guide, page %1").arg(page + 1)};
        scene.firstStart = true;
        scene.prepare = [page](const GalleryStage &stage) {
            if (QQuickItem *pages = stage.find(QStringLiteral("guidePages")))
                pages->setProperty("contentX", page * stage.window->width());
        };
        scenes.append(scene);
    }
    const QStringList tabs{QStringLiteral("home"), QStringLiteral("servers"), QStringLiteral("search"),
                           QStringLiteral("mine")};
    // Starts at 1, so the home tab (index 0) gets no scene here and the names are tab-servers,
    // tab-search and tab-mine; home has its own scenes below.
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
    // Settles for less than the default 800 ms, since the toasts shown by prepare are meant to be
    // in the picture.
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
// Every request from here on finds nothing listening.
void loseTheService()
{
    // The current config is copied, only its serviceUrl changed, and set back, so the rest of the
    // config stays as it was.
    AppConfig config = AppConfig::current();
    config.serviceUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    AppConfig::setCurrent(config);
}

void rememberPlayed(QObject *home, int count)
{
    // Reads the home screen's h5Ary model, whose rows give a GameModel under Qt::UserRole, and
    // stores up to count of them as played; with a missing model nothing is stored, and count 5
    // over 3 rows stores 3.
    auto *list = home->property("h5Ary").value<QAbstractItemModel *>();
    DBHelper database;
    for (int row = 0; list && row < qMin(count, list->rowCount()); ++row) {
        const auto game = list->data(list->index(row, 0), Qt::UserRole).value<GameModel>();
        PlayedH5Games(database).insertH5Game(game.gamename, game.h5url, game.gameicon);
    }
    database.close();
}

// The home tab with the keyboard's focus ring `presses` Tabs in, as a keyboard user sees it.
GalleryScene focusRing(const QString &name, const QString &caption, int presses, QSize screen)
{
    GalleryScene scene{name, caption};
    scene.screen = screen;
    scene.prepare = [presses](const GalleryStage &stage) {
        stage.window->requestActivate(); // the keyboard's focus goes to the active window only
        GalleryStage::wait(600); // and the first page's rows
        // Each press is a Tab key event sent straight to the window, one focus stop per press: by
        // the captions, 1 reaches the search bar and 6 a game row.
        for (int i = 0; i < presses; ++i) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(stage.window, &tab);
        }
    };
    return scene;
}

QList<GalleryScene> homeScenes()
{
    QList<GalleryScene> scenes;
    scenes.append({QStringLiteral("home-mobile"), QStringLiteral("Home: 手游 with banners")});
    GalleryScene traditional{QStringLiteral("home-mobile-zh_TW"), QStringLiteral("Home: 手游, in Traditional Chinese")};
    traditional.language = AppLanguage::Language::TraditionalChinese;
    scenes.append(traditional);
    GalleryScene english{QStringLiteral("home-mobile-en"), QStringLiteral("Home: 手游, in English")};
    english.language = AppLanguage::Language::English;
    scenes.append(english);
    GalleryScene compact{QStringLiteral("home-mobile-320x480"), QStringLiteral("Home: 手游 on a 320 × 480 phone")};
    compact.screen = {320, 480};
    scenes.append(compact);
    scenes.append(focusRing(QStringLiteral("home-focus-search"),
                            QStringLiteral("Home: the focus ring on the search bar"), 1, {375, 667}));
    scenes.append(focusRing(QStringLiteral("home-focus-row-320x480"),
                            QStringLiteral("Home: the focus ring on a game row, 320 × 480"), 6, {320, 480}));

    GalleryScene h5{QStringLiteral("home-h5"), QStringLiteral("Home: H5dov, nothing played yet")};
    h5.prepare = [](const GalleryStage &stage) {
        // changeSegment with 1 switches to the H5dov list, with no played record written
        // beforehand.
        QMetaObject::invokeMethod(stage.screen(QStringLiteral("homeView")), "changeSegment", Q_ARG(int, 1));
    };
    scenes.append(h5);

    GalleryScene played{QStringLiteral("home-h5-played"), QStringLiteral("Home: H5dov with the played strip")};
    played.prepare = [](const GalleryStage &stage) {
        QObject *home = stage.screen(QStringLiteral("homeView"));
        // The H5 list is loaded first so rememberPlayed has rows to store; then segment 0 and back
        // to 1, so the H5 segment is entered again after the history was written.
        QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 1));
        GalleryStage::wait(600);
        rememberPlayed(home, 5);
        QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 0));
        QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 1));
    };
    played.settleMs = 1200;
    scenes.append(played);

    // Two sizes, each giving an offline and an unreachable scene named with the size, as
    // home-offline-320x480.
    for (const QSize screen : {QSize(375, 667), QSize(320, 480)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        GalleryScene offline{QStringLiteral("home-offline-") + size,
                             QStringLiteral("Home: 手游 as last seen, the service gone (%1)").arg(size)};
        offline.screen = screen;
        offline.prepare = [](const GalleryStage &stage) {
            // The first page and banners are kept by now; the pull-down finds no service.
            loseTheService();
            // The pull-down is headerRefresh called by name after the address is lost, so its
            // request goes where nothing listens.
            QMetaObject::invokeMethod(stage.screen(QStringLiteral("homeView")), "headerRefresh");
        };
        offline.settleMs = 1200;
        scenes.append(offline);

        GalleryScene unreachable{QStringLiteral("home-unreachable-") + size,
                                 QStringLiteral("Home: H5dov, never seen, the service gone (%1)").arg(size)};
        unreachable.screen = screen;
        unreachable.prepare = [](const GalleryStage &stage) {
            // The service is lost before the H5 segment is first opened, so unlike the 手游 page of
            // the offline scene it has nothing seen before to show.
            loseTheService();
            QMetaObject::invokeMethod(stage.screen(QStringLiteral("homeView")), "changeSegment", Q_ARG(int, 1));
        };
        unreachable.settleMs = 2600; // past the toast's fade: what lasts
        scenes.append(unreachable);
    }
    GalleryScene downloading{QStringLiteral("home-downloading"),
                             QStringLiteral("Home: the second game downloading, at 40 %")};
    downloading.prepare = [](const GalleryStage &stage) {
        // Made once, on the first run of this step, and parented to the application; the normal
        // and small-phone scenes share the same lambda type and so the same server.
        static auto *server = [] {
            auto *made = new StalledFileServer(1000 * 1000, 0.4);
            made->setParent(QCoreApplication::instance());
            return made;
        }();
        auto *list = stage.screen(QStringLiteral("homeView"))->property("gameAry").value<QAbstractItemModel *>();
        // The second game (row 1) is the one downloaded, so fewer than two rows leaves the scene
        // with no download.
        if (!list || list->rowCount() < 2)
            return;
        const auto game = list->data(list->index(1, 0), Qt::UserRole).value<GameModel>();
        // The download is started under the game's gameid, from the stalled server's address for
        // the gameid plus .apk.
        FileDownloads::shared().start(game.gameid, server->url(game.gameid + QStringLiteral(".apk")));
    };
    scenes.append(downloading);
    scenes.append(downloading.onSmallPhone(QStringLiteral("Home: a game downloading, on a 320 × 480 phone")));

    GalleryScene share{QStringLiteral("home-share"), QStringLiteral("Share panel over the dimmed tabs")};
    share.prepare = [](const GalleryStage &stage) {
        // The home screen's sharing property holds the object whose share method opens the panel.
        auto *sharing = stage.screen(QStringLiteral("homeView"))->property("sharing").value<QObject *>();
        QMetaObject::invokeMethod(sharing, "share");
    };
    scenes.append(share);

    GalleryScene update{QStringLiteral("home-update"), QStringLiteral("Update prompt (service announces 1.1)")};
    // With serviceArgs set the scene talks to its own service started with these arguments;
    // announcing 1.1 is what the caption ties to the update prompt.
    update.serviceArgs = QStringList{QStringLiteral("--announce-version"), QStringLiteral("1.1")};
    scenes.append(update);
    GalleryScene forced{QStringLiteral("home-update-forced"), QStringLiteral("Forced update prompt")};
    // As above, with a higher announced version and --force-update added.
    forced.serviceArgs
        = QStringList{QStringLiteral("--announce-version"), QStringLiteral("2.0"), QStringLiteral("--force-update")};
    scenes.append(forced);
    return scenes;
}
// The home tab's page on top, after an opening there.
QQuickItem *homeTop(const GalleryStage &stage)
{
    // stack0 is looked up by objectName and its currentItem is the page on top; null when stack0
    // is not found.
    QQuickItem *home = stage.find(QStringLiteral("stack0"));
    return home ? home->property("currentItem").value<QQuickItem *>() : nullptr;
}

QObject *vcOf(QQuickItem *page)
{
    // The page's vc property holds its screen object; a null page gives null, and an invalid vc
    // property converts to a null pointer too.
    return page ? page->property("vc").value<QObject *>() : nullptr;
}

GalleryScene gameDetail(const QString &name, const QString &caption, const QString &gid, const QString &gamename)
{
    GalleryScene scene{name, caption};
    scene.prepare
        = [gid, gamename](const GalleryStage &stage) { stage.navigator()->openGameDetail(gid, QString(), gamename); };
    scene.settleMs = 1500;
    return scene;
}

// A sample H5 game the service serves, as a played record holds it.
GameModel sampleH5Game()
{
    GameModel game;
    game.gamename = QStringLiteral("气泡射手");
    // Built from the service URL in effect at the call, plus /h5/bubbles.html.
    game.h5url = AppConfig::current().serviceUrl.toString() + QStringLiteral("/h5/bubbles.html");
    return game;
}

// The player program's view, drawn in this process where the program's window lies: exactly
// over the app's window. `title` is the navigation bar's, as when played from a pushed page.
QQuickItem *showPlayer(const GalleryStage &stage, const QString &title = QString())
{
    // Built from inline QML importing the player module, in the window's own engine, with no base
    // URL.
    QQmlComponent component(qmlEngine(stage.window));
    component.setData("import Ovenda.Player\nPlayerView {}", QUrl());
    // Lives only on this stack frame; just its gameUrl is kept, as the view's address.
    PlayH5GameVC game; // the address as the app hands it to the player
    game.setGameModel(sampleH5Game());
    auto *view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("address"), QUrl(game.gameUrl())}, {QStringLiteral("title"), title}}));
    // A component error is logged and null returned instead of a view.
    if (!view) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // The QObject parent ties the view's lifetime to the content item, the visual parent makes it
    // draw there, and the size covers the whole content item.
    view->setParent(stage.window->contentItem());
    view->setParentItem(stage.window->contentItem());
    view->setSize(stage.window->contentItem()->size());
    view->setZ(999); // under the alert layer, as the program's own window has it
    return view;
}

QList<GalleryScene> detailScenes()
{
    QList<GalleryScene> scenes;
    scenes.append(gameDetail(QStringLiteral("detail-game"), QStringLiteral("Game detail with gift packs"),
                             QStringLiteral("32"), QStringLiteral("极速飞车")));
    scenes.append(gameDetail(QStringLiteral("detail-game-long"), QStringLiteral("Game detail with a long description"),
                             QStringLiteral("12"), QStringLiteral("三分天下志")));
    GalleryScene compact = gameDetail(QStringLiteral("detail-game-320x568"),
                                      QStringLiteral("Game detail on a 320 × 568 phone (150-point screenshots)"),
                                      QStringLiteral("1"), QStringLiteral("星辰幻想"));
    compact.screen = {320, 568};
    scenes.append(compact);

    // The service's own package for the game, downloaded as "下载" does.
    GalleryScene downloaded{QStringLiteral("detail-game-downloaded"),
                            QStringLiteral("Game detail after its download finished (打开)")};
    downloaded.prepare = [](const GalleryStage &stage) {
        stage.navigator()->openGameDetail(QStringLiteral("32"), QString(), QStringLiteral("极速飞车"));
        // The page on top is taken right after opening, before the wait; downGame is then called
        // on its screen 1.5 s later.
        QQuickItem *page = homeTop(stage);
        GalleryStage::wait(1500);
        QMetaObject::invokeMethod(vcOf(page), "downGame");
    };
    // A long settle, for the download to finish and the button to read 打开 as the caption has it.
    downloaded.settleMs = 3000;
    scenes.append(downloaded);
    scenes.append(
        downloaded.onSmallPhone(QStringLiteral("Game detail after its download finished, on a 320 × 480 phone")));

    GalleryScene viewer{QStringLiteral("image-viewer"), QStringLiteral("Full-screen screenshot viewer")};
    viewer.prepare = [](const GalleryStage &stage) {
        stage.navigator()->openGameDetail(QStringLiteral("32"), QString(), QStringLiteral("极速飞车"));
        QQuickItem *page = homeTop(stage);
        GalleryStage::wait(1500);
        // tapHandle is called with 1 as the index, after the detail page has had 1.5 s.
        QMetaObject::invokeMethod(vcOf(page), "tapHandle", Q_ARG(int, 1));
    };
    scenes.append(viewer);

    GalleryScene h5{QStringLiteral("detail-h5"), QStringLiteral("H5 game detail with its grid")};
    h5.prepare = [](const GalleryStage &stage) {
        stage.navigator()->openH5GameDetail(QStringLiteral("黑白琴键"), QStringLiteral("47"), QStringLiteral("3001"));
    };
    h5.settleMs = 1500;
    scenes.append(h5);

    GalleryScene player{QStringLiteral("player"), QStringLiteral("H5 player with a sample game")};
    player.prepare = [](const GalleryStage &stage) { showPlayer(stage); };
    // A long settle, as the game page is fetched from the service address.
    player.settleMs = 5000;
    scenes.append(player);
    GalleryScene pushed{QStringLiteral("player-pushed"),
                        QStringLiteral("H5 player played from the detail page's 开始玩, under the navigation bar")};
    pushed.prepare = [](const GalleryStage &stage) { showPlayer(stage, sampleH5Game().gamename); };
    pushed.settleMs = 5000;
    scenes.append(pushed);
    GalleryScene leave{QStringLiteral("player-leave"), QStringLiteral("H5 player: leaving asks first")};
    leave.prepare = [](const GalleryStage &stage) {
        QQuickItem *view = showPlayer(stage);
        // Four seconds for the game before backTapped, which by the caption asks before leaving.
        GalleryStage::wait(4000);
        QMetaObject::invokeMethod(vcOf(view), "backTapped");
    };
    scenes.append(leave);
    return scenes;
}
} // namespace

QList<GalleryScene> galleryScenes()
{
    // The gallery's order: shell, home, detail, then the discover, gift and account scenes.
    return shellScenes() + homeScenes() + detailScenes() + discoverScenes() + giftScenes() + accountScenes();
}
