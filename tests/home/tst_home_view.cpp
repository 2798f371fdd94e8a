// The home tab's view: its bars and lists where they belong, the played strip pushing the
// H5 list down, and the share panel sliding up over everything.
#include "QmlScene.h"
#include "RefusingPort.h"
#include "StoredRows.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/kit/Navigator.h"
#include "app/platform/OfflineCatalogue.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Loads the home tab's QML HomeView into a QmlScene against a scripted TestPeer, then checks where
// its items land in window coordinates, what is visible, and which Navigator signals taps raise.
// The three plugins are imported statically, so the Ovenda.Kit and Ovenda.Home imports in the Home
// source resolve without plugin files on disk. One QQmlEngine serves every test, but each test
// loads its own scene, so QML state from one test does not carry into the next. Played H5 games
// and stored replies live in the app's SQLite file, which is why tests clear them before loading.
// Tests that point the service at a RefusingPort restore the peer through a scope guard, so later
// tests still reach it.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)

using Response = TestPeer::Response;

class HomeViewTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Local HTTP server standing in for the service. initTestCase gives it a six-game default
    // reply, which every list in these tests receives unless a test changes it.
    TestPeer m_peer;
    // Shared by all scenes. The qrc import path is added once in initTestCase, before the first
    // load.
    QQmlEngine m_engine;

    // Builds count rows with ids 1 to count and names numbered the same way. For example, games(6)
    // gives ids 1 to 6, so the first row tapped in tapsOpenThroughTheNavigator carries id 1; count
    // 0 gives an empty array.
    static QJsonArray games(int count)
    {
        QJsonArray list;
        for (int i = 1; i <= count; ++i)
            list.append(QJsonObject{{"id", i}, {"gamename", QStringLiteral("游戏%1").arg(i)}, {"app_discount", "3.5"}});
        return list;
    }

    // Maps the item's origin to the scene and keeps its own size, so nested items are compared in
    // window coordinates. An unknown name yields a null QRectF, which makes a following QCOMPARE
    // fail instead of dereferencing null.
    QRectF geometry(const QmlScene &scene, const QString &name)
    {
        QQuickItem *item = scene.find(name);
        if (!item)
            return {};
        return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
    }

    // The row of that objectName nearest the top of the window.
    static QQuickItem *topRow(const QmlScene &scene, const QString &name)
    {
        // Picks by smallest scene y rather than trusting the order findAll returns. On equal y the
        // earlier row stays, and with no rows it returns nullptr, which the QTRY_VERIFY callers
        // wait on.
        QQuickItem *top = nullptr;
        for (QQuickItem *row : scene.findAll(name)) {
            if (!top || row->mapToScene(QPointF()).y() < top->mapToScene(QPointF()).y())
                top = row;
        }
        return top;
    }

    // Only what the calling test loads is stored.
    static bool forgetStoredReplies()
    {
        // Reports failure when the file cannot be opened or the DELETE fails, for instance if the
        // storedreply table was never created.
        bool wiped = false;
        {
            // A separately named connection leaves the default connection untouched. The inner
            // block ends this handle before removeDatabase, since Qt warns when a connection is
            // removed while a handle to it is still alive.
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wipe"));
            file.setDatabaseName(DBHelper::defaultPath());
            wiped = file.open() && QSqlQuery(file).exec(QStringLiteral("DELETE FROM storedreply"));
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("wipe"));
        return wiped;
    }

    static Navigator *navigatorOf(const QmlScene &scene)
    {
        // The Home source assigns a fresh Navigator to this property, so the pointer is valid for
        // as long as the scene is.
        return scene.root()->property("navigator").value<Navigator *>();
    }

    // Every scene gets its own Navigator, so a QSignalSpy attached in one test sees only that
    // scene's requests.
    static constexpr auto Home
        = "import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Home\nHomeView { navigator: Navigator {} }";

private Q_SLOTS:
    void initTestCase()
    {
        // The peer must listen before its url is handed to useService, and the default reply must
        // be set before any scene asks for a list.
        QVERIFY(m_peer.listen());
        TestEnvironment::useService(m_peer.url(), 2000);
        m_peer.setDefault(Response::ok(games(6)));
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // Creates the tables that PlayedH5Games and forgetStoredReplies read and write.
        DBHelper().inittables();
    }

    void barsAndListSitWhereDrawn()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        // The list is filled asynchronously from the peer; measuring before three rows exist would
        // check an empty list.
        QTRY_VERIFY(scene.findAll(QStringLiteral("gameRow")).size() >= 3);
        // In the 375-wide window the search box starts at (30, 27) and is 375 - 110 = 265 wide.
        QCOMPARE(geometry(scene, QStringLiteral("searchBox")), QRectF(30, 27, 375 - 110, 30));
        QCOMPARE(scene.find(QStringLiteral("searchBox"))->property("radius").toReal(), 15.0);
        QCOMPARE(geometry(scene, QStringLiteral("gameList")).top(), 64.0 + 50);
        QCOMPARE(geometry(scene, QStringLiteral("banner")).height(), 130.0);
        const QRectF firstRow = geometry(scene, QStringLiteral("gameRow"));
        // The first row sits below the 130-high banner, at 64 + 50 + 130 = 244 from the window's
        // top.
        QCOMPARE(firstRow.top(), 64.0 + 50 + 130);
        QCOMPARE(firstRow.height(), 80.0);
        QCOMPARE(geometry(scene, QStringLiteral("segmentSwitch")).width(), 200.0);
        // The H5 list stays hidden until the second segment is chosen.
        QVERIFY(!scene.find(QStringLiteral("h5List"))->isVisible());
    }

    void playedStripPushesTheH5ListDown()
    {
        {
            // The block ends the DBHelper before the scene loads, so both games are written before
            // the view reads them.
            DBHelper database;
            PlayedH5Games played(database);
            played.clearH5Game();
            played.insertH5Game(QStringLiteral("泡泡"), QStringLiteral("http://h/p.html"), QString());
            played.insertH5Game(QStringLiteral("贪吃蛇"), QStringLiteral("http://h/s.html"), QString());
        }
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        scene.click(scene.find(QStringLiteral("segment1")));
        QTRY_VERIFY(scene.find(QStringLiteral("h5List"))->isVisible());
        QVERIFY(scene.find(QStringLiteral("playedStrip"))->isVisible());
        // With played games the strip takes 100 pixels from y 114, so the H5 list starts at 114 +
        // 100 = 214.
        QCOMPARE(geometry(scene, QStringLiteral("playedStrip")), QRectF(0, 114, 375, 100));
        QCOMPARE(geometry(scene, QStringLiteral("h5List")).top(), 214.0);
        QTRY_COMPARE(scene.findAll(QStringLiteral("playedItem")).size(), 2);
        // Items are a quarter of the width apart, so the second starts at 375 / 4 = 93.75.
        QCOMPARE(scene.findAll(QStringLiteral("playedItem")).at(1)->x(), 375.0 / 4);

        scene.click(scene.find(QStringLiteral("clearPlayed")));
        // Checked without waiting: clearing hides the strip at once, the list moves back up to
        // 114, and the stored played games are gone.
        QVERIFY(!scene.find(QStringLiteral("playedStrip"))->isVisible());
        QCOMPARE(geometry(scene, QStringLiteral("h5List")).top(), 114.0);
        QCOMPARE(playedGames().size(), 0);
    }

    void thePlayedStripIsReadAgainWhenAGameEndsAndWhenTheListShowsAgain()
    {
        {
            DBHelper database;
            // Starts with no played games, so the strip stays hidden until a game is started.
            PlayedH5Games(database).clearH5Game();
        }
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        scene.click(scene.find(QStringLiteral("segment1")));
        QTRY_VERIFY(topRow(scene, QStringLiteral("h5Row")));
        QVERIFY(!scene.find(QStringLiteral("playedStrip"))->isVisible());
        scene.click(QmlScene::findUnder(topRow(scene, QStringLiteral("h5Row")), QStringLiteral("startButton")));
        // Starting a row records the game at once, but the strip does not appear until the game
        // ends.
        QCOMPARE(playedGames().size(), 1);

        // The player ends: the game just played is in the strip at once.
        navigatorOf(scene)->endGame(nullptr);
        // The strip is visible without waiting, while its items are created later, hence QTRY for
        // the count.
        QVERIFY(scene.find(QStringLiteral("playedStrip"))->isVisible());
        QTRY_COMPARE(scene.findAll(QStringLiteral("playedItem")).size(), 1);
        QCOMPARE(geometry(scene, QStringLiteral("h5List")).top(), 214.0);

        // Played elsewhere while the tab was away: there when the list shows again.
        scene.root()->setVisible(false);
        {
            DBHelper database;
            PlayedH5Games(database).insertH5Game(QStringLiteral("贪吃蛇"), QStringLiteral("http://h/s.html"),
                                                 QString());
        }
        scene.root()->setVisible(true);
        QTRY_COMPARE(scene.findAll(QStringLiteral("playedItem")).size(), 2);
        QCOMPARE(scene.findAll(QStringLiteral("playedItem")).at(1)->property("gamename").toString(),
                 QStringLiteral("贪吃蛇"));
    }

    // The bar shows the list shown: the stored mobile list has it, the H5 list with nothing
    // stored has none; it stands under the top bar and pushes the rest down, and goes when
    // the list's fresh rows come, which the list asks for by itself once the service answers.
    void theOfflineBarFollowsTheListShown()
    {
        QVERIFY(forgetStoredReplies()); // no H5 page kept by another test
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        QTRY_VERIFY(scene.findAll(QStringLiteral("gameRow")).size() >= 3); // kept now
        QQuickItem *bar = scene.find(QStringLiteral("offlineBar"));
        QQuickItem *text = scene.find(QStringLiteral("offlineText"));
        QVERIFY(!bar->isVisible());
        QCOMPARE(geometry(scene, QStringLiteral("gameList")).top(), 64.0 + 50);
        // Lets the initial load settle, so its requests do not race the geometry checks or the
        // later refresh.
        QTRY_COMPARE(m_env.context().activity().inFlight(), 0);
        const QRectF switchOnline = geometry(scene, QStringLiteral("segmentSwitch"));
        // vc is the view's controller; its methods are called by name through the meta-object.
        QObject *vc = scene.root()->property("vc").value<QObject *>();

        RefusingPort refusing;
        TestEnvironment::useService(refusing.url(), 2000);
        // Restores the peer when the test returns, even through a failed QVERIFY.
        const auto online = qScopeGuard([this] { TestEnvironment::useService(m_peer.url(), 2000); });
        // Reloading against the refusing port makes the mobile list fall back to the reply kept
        // above.
        QMetaObject::invokeMethod(vc, "headerRefresh");
        QTRY_VERIFY(bar->isVisible());
        // The 24-high bar sits at y 64 and pushes the switch down by 24 and the list to 64 + 24 +
        // 50 = 138.
        QCOMPARE(geometry(scene, QStringLiteral("offlineBar")), QRectF(0, 64, 375, 24));
        QCOMPARE(geometry(scene, QStringLiteral("segmentSwitch")), switchOnline.translated(0, 24));
        QCOMPARE(geometry(scene, QStringLiteral("gameList")).top(), 64.0 + 24 + 50);
        const QString notice = text->property("text").toString();
        // Only the notice's shape is checked, because the time the reply was kept follows the
        // clock of this run.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^网络不可用，显示的是 \\d\\d:\\d\\d 的内容$")).match(notice).hasMatch(),
            qPrintable(notice));
        // Drawn in its own colour, across the width of the screen.
        const QImage shot = scene.grab();
        // Sampling near both sides, and near the top and bottom of the 24-high bar, checks that it
        // spans the width.
        QCOMPARE(shot.pixelColor(5, 64 + 2), QColor("#fff4e5"));
        QCOMPARE(shot.pixelColor(370, 64 + 21), QColor("#fff4e5"));

        // The H5 list has nothing stored after the wipe, so its failure shows no bar and the list
        // returns to 114. Going back to the mobile list brings the same notice.
        QMetaObject::invokeMethod(vc, "changeSegment", Q_ARG(int, 1));
        QTRY_COMPARE(m_env.context().activity().inFlight(), 0);
        QVERIFY(!bar->isVisible());
        QCOMPARE(geometry(scene, QStringLiteral("gameList")).top(), 64.0 + 50);
        QMetaObject::invokeMethod(vc, "changeSegment", Q_ARG(int, 0));
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(text->property("text").toString(), notice);

        // The service is back: an exchange of another screen goes through, and the list shown
        // asks again by itself.
        TestEnvironment::useService(m_peer.url(), 2000);
        // After getVersion succeeds, the list's own new request refills it, and both the bar and
        // its notice go.
        ServerController::getVersion(nullptr, {}, {});
        QTRY_VERIFY(!bar->isVisible());
        QCOMPARE(geometry(scene, QStringLiteral("gameList")).top(), 64.0 + 50);
        QVERIFY(text->property("text").toString().isEmpty());
    }

    // With nothing stored and nothing answering, the lists' place says so, and stays saying it
    // however many requests fail, instead of a white page behind a two-second toast; "重试"
    // asks again, and so does the service answering anything else.
    void anUnreachableServiceWithNothingStoredLeavesALastingPage()
    {
        QVERIFY(forgetStoredReplies());
        RefusingPort refusing;
        TestEnvironment::useService(refusing.url(), 2000);
        const auto online = qScopeGuard([this] { TestEnvironment::useService(m_peer.url(), 2000); });
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        QQuickItem *page = scene.find(QStringLiteral("unreachablePage"));
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        // The page fills the window below both bars, 667 - 114 = 553 high.
        QCOMPARE(geometry(scene, QStringLiteral("unreachablePage")), QRectF(0, 64 + 50, 375, 667 - 64 - 50));
        QCOMPARE(scene.find(QStringLiteral("unreachableText"))->property("text").toString(),
                 QStringLiteral("无法连接到服务器"));
        const QRectF retry = geometry(scene, QStringLiteral("retryButton"));
        QVERIFY(qAbs(retry.center().x() - 375.0 / 2) <= 0.5); // centred, to the pixel
        // The button lies within the page, below the bars' 114 and above the window's 667 bottom.
        QVERIFY(retry.top() > 114 && retry.bottom() < 667);
        // The other catalogue failed the same way; a further failure leaves the page standing.
        QObject *vc = scene.root()->property("vc").value<QObject *>();
        // The H5 catalogue fails too and the page stays; a second failure on the mobile list still
        // leaves it standing.
        QMetaObject::invokeMethod(vc, "changeSegment", Q_ARG(int, 1));
        QTRY_COMPARE(m_env.context().activity().inFlight(), 0);
        QTRY_VERIFY(page->isVisible());
        QMetaObject::invokeMethod(vc, "changeSegment", Q_ARG(int, 0));
        QTRY_COMPARE(m_env.context().activity().inFlight(), 0);
        QVERIFY(page->isVisible());

        TestEnvironment::useService(m_peer.url(), 2000);
        // Retry against the restored peer loads rows and removes the page.
        scene.click(scene.find(QStringLiteral("retryButton")));
        QTRY_VERIFY(scene.findAll(QStringLiteral("gameRow")).size() >= 3);
        QVERIFY(!page->isVisible());
        // The service answered, so the other catalogue asked again by itself.
        QMetaObject::invokeMethod(vc, "changeSegment", Q_ARG(int, 1));
        // Rows arrive without a further retry, since the H5 list asked again when the service
        // answered.
        QTRY_VERIFY(!scene.findAll(QStringLiteral("h5Row")).isEmpty());
        QVERIFY(!page->isVisible());

        // Gone again, with rows shown: the rows stay, under no page.
        QMetaObject::invokeMethod(vc, "changeSegment", Q_ARG(int, 0));
        // With rows already shown, a failed refresh keeps them and brings no page.
        TestEnvironment::useService(refusing.url(), 2000);
        QMetaObject::invokeMethod(vc, "headerRefresh");
        QTRY_COMPARE(m_env.context().activity().inFlight(), 0);
        QVERIFY(!page->isVisible());
        QVERIFY(scene.findAll(QStringLiteral("gameRow")).size() >= 3);
    }

    void sharePanelSlidesUpOverTheDimmedScreen()
    {
        m_peer.respond(QStringLiteral("sharejson"), Response::ok(QJsonObject{{"wxt", "t"}}));
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        // The sheet is created on first open, so the lambda below has to handle a null item.
        QCOMPARE(scene.find(QStringLiteral("shareSheet")), nullptr); // made when it first opens
        scene.click(scene.find(QStringLiteral("shareButton")));
        const auto sheetShown = [&scene] {
            const QQuickItem *sheet = scene.find(QStringLiteral("shareSheet"));
            return sheet && sheet->isVisible();
        };
        QTRY_VERIFY(sheetShown());
        QCOMPARE(geometry(scene, QStringLiteral("shareMask")), QRectF(0, 0, 375, 667));
        // QTRY because the view slides into place; it ends at 667 - 80 = 587, along the bottom.
        QTRY_COMPARE(geometry(scene, QStringLiteral("shareView")), QRectF(0, 667 - 80, 375, 80));
        // Tapping the dimmed mask closes the sheet.
        scene.click(scene.find(QStringLiteral("shareMask")));
        QTRY_VERIFY(!sheetShown());

        // Kept once made: it opens again in the same place.
        scene.click(scene.find(QStringLiteral("shareButton")));
        QTRY_COMPARE(geometry(scene, QStringLiteral("shareView")), QRectF(0, 667 - 80, 375, 80));
    }

    void tapsOpenThroughTheNavigator()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        Navigator *navigator = navigatorOf(scene);
        // Spies attach before any click, so no request is missed.
        QSignalSpy details(navigator, &Navigator::gameDetailRequested);
        QSignalSpy tabs(navigator, &Navigator::tabRequested);
        QTRY_VERIFY(topRow(scene, QStringLiteral("gameRow")));
        scene.click(topRow(scene, QStringLiteral("gameRow")));
        QCOMPARE(details.size(), 1);
        // The arguments are the id as text, an empty string and the name, all taken from the first
        // of games(6).
        QCOMPARE(details.constFirst(), QVariantList({"1", "", "游戏1"}));
        scene.click(scene.find(QStringLiteral("searchBox")));
        QCOMPARE(tabs.size(), 1);
        // Tapping the search box asks for the search tab rather than editing in place.
        QCOMPARE(tabs.constFirst().constFirst().toInt(), int(Navigator::SearchTab));
    }

    void startOnAnH5RowPlaysItFullScreen()
    {
        {
            DBHelper database;
            // Clearing first means the played count below is exactly the one game started.
            PlayedH5Games(database).clearH5Game();
        }
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Home));
        QSignalSpy presented(navigatorOf(scene), &Navigator::presentPlayerRequested);
        scene.click(scene.find(QStringLiteral("segment1")));
        QTRY_VERIFY(topRow(scene, QStringLiteral("h5Row")));
        QQuickItem *row = topRow(scene, QStringLiteral("h5Row"));
        scene.click(QmlScene::findUnder(row, QStringLiteral("startButton")));
        QCOMPARE(presented.size(), 1);
        // The requested GameModel is the top row's game.
        QCOMPARE(presented.constFirst().constFirst().value<GameModel>().gamename, QStringLiteral("游戏1"));
        QCOMPARE(playedGames().size(), 1); // remembered for the played strip
    }
};

// Creates the application object and runs the private slots in declaration order, initTestCase
// first.
QTEST_MAIN(HomeViewTest)
#include "tst_home_view.moc"
