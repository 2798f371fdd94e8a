// The H5 game's detail page and the player: the request chain and what a refusal leaves,
// which player each button opens, the grid, and the channel in the game's address.
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "home/H5GameDetailVC.h"
#include "home/PlayH5GameVC.h"
#include "service/AppConfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

// These macros link in the statically built QML plugins, so that the scene in
// gridOfFiveShowsFourThenOne can resolve its Ovenda.Kit and Ovenda.Home imports.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)

namespace {
// This is the gameinfo reply data for the one game used throughout. Its id 31 and gameid 77 match
// what openBuilt sets, and its h5url is what startGame is expected to push.
QJsonObject bubbles()
{
    return {{"id", "31"},
            {"gameid", "77"},
            {"gamename", "泡泡龙"},
            {"app_discount", "5"},
            {"genrename", "休闲"},
            {"gamedes", "点一下就开玩"},
            {"h5url", "http://127.0.0.1:1/h5/bubbles.html"}};
}

QJsonArray hotGames(int count)
{
    QJsonArray games;
    for (int i = 0; i < count; ++i)
        games.append(QJsonObject{{"gamename", QStringLiteral("热门%1").arg(i)},
                                 {"h5url", QStringLiteral("http://h/%1").arg(i)}});
    return games;
}

} // namespace

// Registering the type lets TestPeer::Response serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TestPeer::Response)

class H5GameTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Each test gets a new peer from init, and reassigning the pointer destroys the previous
    // test's peer.
    std::unique_ptr<TestPeer> m_peer;
    // The engine is shared by all tests, but only the grid layout test loads a scene into it.
    QQmlEngine m_engine;

    // Scripts both replies before viewDidLoad, because the requests leave from viewDidLoad. It
    // then waits for the page to be built, so callers start with a grid of exactly hotCount
    // entries.
    void openBuilt(H5GameDetailVC &vc, int hotCount)
    {
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(bubbles()));
        m_peer->respond(QStringLiteral("hotsearchgame"), TestPeer::Response::ok(hotGames(hotCount)));
        vc.setProperty("gid", QStringLiteral("31"));
        vc.setProperty("gameid", QStringLiteral("77"));
        vc.viewDidLoad();
        // QTRY_VERIFY keeps the event loop running until the condition holds or the QTest timeout
        // runs out, which lets both replies be read.
        QTRY_VERIFY(vc.built());
    }

private Q_SLOTS:
    // The import path is added once for the whole run, because m_engine outlives every test.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void init()
    {
        // A null peer means it could not start serving, and QVERIFY then ends the test before any
        // use.
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        // A null channel gives the default, which the expected requests show as tgid=8999; an
        // empty string behaves differently, as gameUrlAppendsTheChannel shows.
        m_env.useChannel(QString());
    }

    // Checks that the title is taken from the property at once, that the info request goes out
    // before the grid request, and that both replies fill the model and the grid.
    void informationThenGridThenThePage()
    {
        H5GameDetailVC vc;
        vc.setProperty("gameid", QStringLiteral("77"));
        vc.setProperty("gamename", QStringLiteral("泡泡龙"));
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(bubbles()));
        m_peer->respond(QStringLiteral("hotsearchgame"), TestPeer::Response::ok(hotGames(3)));
        vc.viewDidLoad();
        QCOMPARE(vc.title(), QStringLiteral("泡泡龙")); // at once, before any reply
        QTRY_VERIFY(vc.built());
        // Exactly two requests are expected: the info request first, then the grid request.
        QCOMPARE(m_peer->requests.size(), 2);
        // Without gid the empty text; always platform 3.
        QCOMPARE(m_peer->requests.at(0).paramText(), QStringLiteral("api=gameinfo&gameid=77&id=&plat_id=3&tgid=8999"));
        // The grid request carries no game identifiers, only the platform and the channel.
        QCOMPARE(m_peer->requests.at(1).paramText(), QStringLiteral("api=hotsearchgame&plat_id=3&tgid=8999"));
        QCOMPARE(vc.gameModel().genrename, QStringLiteral("休闲"));
        QCOMPARE(vc.hotAry()->count(), 3);
        // Index 2 is the third entry, whose name has suffix 2 because hotGames counts from 0.
        QCOMPARE(vc.hotAry()->at<GameModel>(2).gamename, QStringLiteral("热门2"));
    }

    // Each row pairs an info reply and a grid reply with what should follow. A refused info
    // request stops the chain with a toast, a refused grid request is silent, and null data in
    // either reply still counts as an answer.
    void whatARefusalLeaves_data()
    {
        QTest::addColumn<TestPeer::Response>("info");
        QTest::addColumn<TestPeer::Response>("grid");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("hasGame");
        QTest::addColumn<bool>("built");

        const auto ok = TestPeer::Response::ok(bubbles());
        // The grid response is left default because, after the info refusal, the grid is never
        // requested; a request count of 1 checks this.
        QTest::newRow("info refused") << TestPeer::Response::refused("游戏已下线") << TestPeer::Response() << 1
                                      << QStringList{"游戏已下线"} << false << false;
        QTest::newRow("grid refused, silently")
            << ok << TestPeer::Response::refused("热门维护") << 2 << QStringList{} << true << false;
        QTest::newRow("info without data")
            << TestPeer::Response::ok(QJsonValue()) << TestPeer::Response::ok(hotGames(2)) << 2 << QStringList{}
            << false << true;
        QTest::newRow("grid data null") << ok << TestPeer::Response::ok(QJsonValue()) << 2 << QStringList{} << true
                                        << true;
    }

    void whatARefusalLeaves()
    {
        QFETCH(TestPeer::Response, info);
        QFETCH(TestPeer::Response, grid);
        QFETCH(int, requests);
        QFETCH(QStringList, toasts);
        QFETCH(bool, hasGame);
        QFETCH(bool, built);

        // Records the toast texts shown while it lives, so each row compares only its own toasts.
        ToastLog shown;
        m_peer->respond(QStringLiteral("gameinfo"), info);
        m_peer->respond(QStringLiteral("hotsearchgame"), grid);
        H5GameDetailVC vc;
        // gameModelChanged is expected exactly once when a game record arrives and never when none
        // does, including the null-data row.
        QSignalSpy gameChanges(&vc, &H5GameDetailVC::gameModelChanged);
        // No gid or gameid is set here; the rows depend only on the scripted replies.
        vc.viewDidLoad();
        QTRY_COMPARE(m_peer->requests.size(), requests);
        QVERIFY(m_peer->nothingMoreArrives()); // the last reply is read, and nothing else is asked
        // The count is checked again after the quiet wait, so an extra request sent late would
        // fail the row.
        QCOMPARE(m_peer->requests.size(), requests);
        QCOMPARE(shown.texts, toasts);
        QCOMPARE(vc.hasGameModel(), hasGame);
        QCOMPARE(gameChanges.size(), hasGame ? 1 : 0);
        QCOMPARE(vc.built(), built);
    }

    // startGame pushes the page's own game, while a grid tap presents that grid entry. With five
    // entries, only indexes 0 to 4 emit anything, so taps at 5 and -1 add nothing to either spy.
    void startPushesTheGameGridPresentsItsOwn()
    {
        H5GameDetailVC vc;
        openBuilt(vc, 5);
        QSignalSpy pushed(&vc, &H5GameDetailVC::pushPlayer);
        QSignalSpy presented(&vc, &H5GameDetailVC::presentPlayer);
        vc.startGame();
        vc.hotGameTapped(4);
        vc.hotGameTapped(5); // past the grid
        vc.hotGameTapped(-1);
        QCOMPARE(pushed.size(), 1);
        // The first argument of the pushed signal is the GameModel built from the gameinfo reply.
        QCOMPARE(pushed.at(0).at(0).value<GameModel>().h5url, QStringLiteral("http://127.0.0.1:1/h5/bubbles.html"));
        QCOMPARE(presented.size(), 1);
        QCOMPARE(presented.at(0).at(0).value<GameModel>().gamename, QStringLiteral("热门4"));
    }

    // With null info data the page still builds, but startGame has no record to push, so no push
    // signal is emitted.
    void startWithoutAGameRecordPlaysNothing()
    {
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(QJsonValue()));
        m_peer->respond(QStringLiteral("hotsearchgame"), TestPeer::Response::ok(hotGames(1)));
        H5GameDetailVC vc;
        vc.viewDidLoad();
        QTRY_VERIFY(vc.built());
        QSignalSpy pushed(&vc, &H5GameDetailVC::pushPlayer);
        vc.startGame();
        QCOMPARE(pushed.size(), 0);
    }

    // For two or more characters, the expected rule is that the second character becomes 5: 8999
    // becomes 8599, 1234 becomes 1534 and 57 becomes 55, while 55 is unchanged. Shorter input is
    // returned as it stands.
    void h5Channel_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("played");
        QTest::newRow("default") << "8999"
                                 << "8599";
        QTest::newRow("1234") << "1234"
                              << "1534";
        QTest::newRow("two characters") << "55"
                                        << "55";
        QTest::newRow("two, second not 5") << "57"
                                           << "55";
        QTest::newRow("one character kept") << "7"
                                            << "7";
        QTest::newRow("empty kept") << ""
                                    << "";
    }

    void h5Channel()
    {
        QFETCH(QString, channel);
        QFETCH(QString, played);
        // h5Channel is static and called without a player.
        QCOMPARE(PlayH5GameVC::h5Channel(channel), played);
    }

    // The player appends "?tgid=" plus h5Channel of the current channel. A null marker falls back
    // to the default, so 8999 becomes 8599, but an empty marker yields an empty tgid.
    void gameUrlAppendsTheChannel_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("h5url");
        QTest::addColumn<QString>("address");
        QTest::newRow("no marker") << QString() << "http://h/g.html"
                                   << "http://h/g.html?tgid=8599";
        QTest::newRow("marker 1234") << "1234"
                                     << "http://h/g.html"
                                     << "http://h/g.html?tgid=1534";
        QTest::newRow("empty marker") << ""
                                      << "http://h/g.html"
                                      << "http://h/g.html?tgid=";
        // Appended as it stands, even after a query.
        QTest::newRow("query already") << "1234"
                                       << "http://h/g.html?lv=2"
                                       << "http://h/g.html?lv=2?tgid=1534";
    }

    void gameUrlAppendsTheChannel()
    {
        QFETCH(QString, marker);
        QFETCH(QString, h5url);
        QFETCH(QString, address);
        // The channel is set before the player is created and before gameUrl is read.
        m_env.useChannel(marker);
        PlayH5GameVC player;
        // Only h5url is given, which is enough for gameUrl.
        player.setGameModel(GameModel::modelWithDict({{"h5url", h5url}}));
        QCOMPARE(player.gameUrl(), address);
    }

    // A 375-wide page divided into 4 columns gives cells 93.75 wide. Item i sits at x = (i mod 4)
    // × 93.75 and y = (i / 4) × 70, so the fifth item starts a second row at (0, 70) and five
    // items span 140.
    void gridOfFiveShowsFourThenOne()
    {
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(bubbles()));
        m_peer->respond(QStringLiteral("hotsearchgame"), TestPeer::Response::ok(hotGames(5)));
        QmlScene scene(&m_engine);
        // Empty gid and gamename are passed explicitly; gameid 77 is the only identifier given.
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Home\n"
                           "H5GameDetailView { width: 375; height: 667; gid: \"\"; gameid: \"77\"; gamename: \"\"; "
                           "navigator: Navigator {} }"));
        // The view exposes its controller through its vc property, and the test waits for it to be
        // built before measuring.
        QTRY_VERIFY(scene.root()->property("vc").value<H5GameDetailVC *>()->built());
        const QList<QPointF> expected{{0, 0}, {93.75, 0}, {187.5, 0}, {281.25, 0}, {0, 70}};
        for (int i = 0; i < expected.size(); ++i) {
            QQuickItem *item = scene.find(QStringLiteral("hotItem%1").arg(i));
            QVERIFY(item);
            QCOMPARE(item->position(), expected.at(i));
            QCOMPARE(item->size(), QSizeF(93.75, 70));
        }
        QQuickItem *grid = scene.find(QStringLiteral("hotGrid"));
        // Two rows of 70 each make 140.
        QCOMPARE(grid->height(), 140.0);
        // The page scrolls exactly to the bottom of the grid.
        QCOMPARE(scene.find(QStringLiteral("mainScroll"))->property("contentHeight").toReal(), grid->y() + 140);
    }
};

// QTEST_MAIN creates the application and runs the private slots in order, calling init before each
// test.
QTEST_MAIN(H5GameTest)

#include "tst_h5_game.moc"
