// The game rows: what a (reused) row shows of its record, "下载" and "开始".
#include "AddressCatcher.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "catalogue/GameCell.h"
#include "catalogue/H5GameCell.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Tests the catalogue's game rows in two ways. QML rows are loaded into a QmlScene and inspected
// by object name after their record property is set. GameCell and H5GameCell are driven directly
// through setCellData and their tap methods. The download test points the environment at a local
// TestPeer, queues one answer per expected request, and watches what AddressCatcher and ToastLog
// record, so answers must be queued before the taps that use them. The H5 start test connects a
// PlayRecorder to playRequested to act as the screen that plays the game.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)

namespace {
// Builds a GameModel from a JSON field map; fields the map leaves out are simply absent, which
// lets a test show what a row draws for missing values.
GameModel game(const QJsonObject &fields)
{
    return GameModel::modelWithDict(fields);
}
} // namespace

// Stands where the home screen stands for an H5 row: it plays what the row asks for.
class PlayRecorder : public QObject
{
    Q_OBJECT
public:
    // Names of each game delivered, in order, so a test can count exactly which taps reached this
    // receiver.
    QStringList played;
    void playGame(const GameModel &model) { played.append(model.gamename); }
};

class RowsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // One engine serves every test; initTestCase adds qrc:/ as an import path so the statically
    // imported Ovenda modules are found there.
    QQmlEngine m_engine;

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    // One row is given three records in turn, the way a list reuses a delegate, and each record
    // must fully replace what the previous one drew. A numeric discount (3.5) and a string one
    // ("10") both render as the value followed by "折".
    void reusedRowRedrawsEverythingFromItsRecord()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Catalogue\nGameRow {}"));
        // Before any record the tag is hidden and the icon's placeholder is qy_place_head; once a
        // record is set it becomes zbk_place_head.
        QVERIFY2(!scene.find(QStringLiteral("shoufaTag"))->isVisible(), "no record yet");
        QCOMPARE(scene.find(QStringLiteral("icon"))->property("placeholder").toString(),
                 QStringLiteral("qy_place_head"));

        const GameModel tagged = game({{"gamename", "星海远征"},
                                       {"genre_name", "策略"},
                                       {"shoufa", "首发"},
                                       {"app_discount", 3.5},
                                       {"gameicon", "http://127.0.0.1:1/a.png"}});
        const GameModel plain = game({{"gamename", "龙城"},
                                      {"genre_name", "角色扮演"},
                                      {"shoufa", ""},
                                      {"app_discount", "10"},
                                      {"gameicon", "http://127.0.0.1:1/b.png"}});
        // Only a name and a non-empty shoufa: the tag shows again, while the missing discount and
        // icon must clear the "10" and b.png left by the plain record, giving just "折" and an
        // empty source.
        const GameModel fresh = game({{"gamename", "剑歌"}, {"shoufa", "独家"}});
        scene.root()->setProperty("record", QVariant::fromValue(tagged));
        QVERIFY(scene.find(QStringLiteral("shoufaTag"))->isVisible());
        QCOMPARE(scene.find(QStringLiteral("discount"))->property("text").toString(), QStringLiteral("3.5折"));
        scene.root()->setProperty("record", QVariant::fromValue(plain));
        QCOMPARE(scene.find(QStringLiteral("name"))->property("text").toString(), QStringLiteral("龙城"));
        QVERIFY(!scene.find(QStringLiteral("shoufaTag"))->isVisible());
        QCOMPARE(scene.find(QStringLiteral("discount"))->property("text").toString(), QStringLiteral("10折"));
        QCOMPARE(scene.find(QStringLiteral("icon"))->property("source").toUrl(), QUrl("http://127.0.0.1:1/b.png"));
        QCOMPARE(scene.find(QStringLiteral("icon"))->property("placeholder").toString(),
                 QStringLiteral("zbk_place_head"));
        scene.root()->setProperty("record", QVariant::fromValue(fresh));
        QVERIFY(scene.find(QStringLiteral("shoufaTag"))->isVisible());
        QCOMPARE(scene.find(QStringLiteral("discount"))->property("text").toString(), QStringLiteral("折"));
        QCOMPARE(scene.find(QStringLiteral("icon"))->property("source").toUrl(), QUrl());
    }

    // plat_id is matched as exact text. Only "3" and "5" add a platform name after " | ", while
    // "4", empty and " 3" (leading space, not trimmed) leave the genre alone.
    void platformLine_data()
    {
        QTest::addColumn<QString>("plat_id");
        QTest::addColumn<QString>("line");
        QTest::newRow("3") << "3"
                           << "休闲 | Tamberi";
        QTest::newRow("5") << "5"
                           << "休闲 | dov";
        QTest::newRow("4") << "4"
                           << "休闲";
        QTest::newRow("empty") << ""
                               << "休闲";
        QTest::newRow("3 with a space") << " 3"
                                        << "休闲";
    }

    void platformLine()
    {
        QFETCH(QString, plat_id);
        QFETCH(QString, line);
        QCOMPARE(H5GameCell::platformLineFor(game({{"genre_name", "休闲"}, {"plat_id", plat_id}})), line);
    }

    void h5RowShowsItsPlatformLine()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Catalogue\nH5GameRow {}"));
        // plat_id is a JSON number here, yet it yields the same " | dov" suffix as the string "5"
        // in the table above.
        scene.root()->setProperty("record", QVariant::fromValue(game({{"genre_name", "益智"}, {"plat_id", 5}})));
        QCOMPARE(scene.find(QStringLiteral("platformLine"))->property("text").toString(), QStringLiteral("益智 | dov"));
    }

    // playRequested is emitted on every tap whether or not anything is connected. The spy
    // therefore counts three taps, while the recorder sees only the one made while it was
    // connected.
    void startGoesToTheConnectedScreenOnly()
    {
        H5GameCell cell;
        cell.setCellData(game({{"gamename", "泡泡龙"}}));
        QSignalSpy asked(&cell, &H5GameCell::playRequested);
        cell.startTapped(); // no screen connected: nothing happens
        PlayRecorder screen;
        connect(&cell, &H5GameCell::playRequested, &screen, &PlayRecorder::playGame);
        cell.startTapped();
        QCOMPARE(screen.played, QStringList{QStringLiteral("泡泡龙")});
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.constLast().constFirst().value<GameModel>().gamename, QStringLiteral("泡泡龙"));
        // After this the cell has no receiver left except the scoped recorder connected below.
        disconnect(&cell, nullptr, &screen, nullptr);
        {
            // Destroyed at the end of this block; Qt drops a destroyed receiver's connections, so
            // the third tap reaches no recorder.
            PlayRecorder gone;
            connect(&cell, &H5GameCell::playRequested, &gone, &PlayRecorder::playGame);
        }
        cell.startTapped(); // a screen that is gone is not reached
        QCOMPARE(screen.played.size(), 1);
        QCOMPARE(asked.size(), 3);
    }

    // Each tap sends its own downloadgame request and opens the link returned, with nothing reused
    // between taps, so two answers are queued for the two taps.
    void storeLinkIsOpenedEachTime()
    {
        TestPeer peer;
        QVERIFY(peer.listen());
        TestEnvironment::useService(peer.url());
        AddressCatcher catcher({QStringLiteral("market")});
        ToastLog shown;

        GameCell cell;
        cell.setCellData(game({{"gameid", "1007"}}));
        const QString link = QStringLiteral("market://details?id=com.example.game1007");
        peer.respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(link));
        peer.respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(link));
        cell.downloadTapped();
        cell.downloadTapped();
        QTRY_COMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened.constFirst(), QUrl(link));
        // Only the first request is checked. gameid comes from the record, and plat_id, tgid and
        // client_type carry the values these tests expect on downloadgame requests.
        QCOMPARE(peer.requests.constFirst().paramText(),
                 QStringLiteral("api=downloadgame&client_type=3&gameid=1007&plat_id=2&tgid=8999"));

        // A refusal shows the service's message as a toast and opens nothing, so the opened count
        // stays at 2.
        peer.respond(QStringLiteral("downloadgame"), TestPeer::Response::refused(QStringLiteral("游戏已下架")));
        cell.downloadTapped();
        QTRY_COMPARE(shown.texts, QStringList{QStringLiteral("游戏已下架")});
        QCOMPARE(catcher.opened.size(), 2);
    }
};

QTEST_MAIN(RowsTest)
#include "tst_rows.moc"
