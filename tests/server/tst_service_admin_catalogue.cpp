// ovenda-admin on the catalogue of a running service: imports that add and update or change
// nothing at all, the export that reads back byte for byte, games with their own pictures
// and package, and the refusals of what cannot be used. Each change is checked the way a
// client sees it, through the client's own operations.
#include "AdminTool.h"
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "service/ServerController.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using SC = ServerController;

namespace {
// A game the sample catalogue does not have, as an import file writes it.
const QString NewGame = QStringLiteral(
    R"({"id": 64, "gameid": "2099", "gamename": "云海新游", "zimu": "Y", "client_type": "2", "plat_id": "2",)"
    R"( "genre_id": "1", "app_discount": "4.5", "gamedes": "新来的游戏", "shoufa": "新游", "f_size": "1.0G",)"
    R"( "release_date": "2026-01-02", "color": "#336699", "h5page": ""})");
} // namespace

// Every slot but the data-driven refusal test starts its own ServiceProcess, so its changes stay
// with it. The refusal rows share m_bench.untouched() instead: every row must leave that instance
// as it was, and the next row depends on that.
class ServiceAdminCatalogueTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Holds the files the tests hand to the tool. write(name, bytes) stores bytes and returns the
    // path to pass on, and path(name) names a file that the test saves itself, such as the images.
    AdminWorkbench m_bench;

    // Shared by get for every picture and package fetch. Callers read the status, headers and body
    // straight from the returned reply without waiting on it.
    QNetworkAccessManager m_manager;

    // Asks the service for one game and returns the whole reply, both "data" and "msg". A caller
    // passes either the numeric id or, with an empty id, the gameid, as in gameInfo("", "rocket").
    // It is static so that lambdas without captures can call it as well.
    static QJsonObject gameInfo(const QString &id, const QString &gameid = {})
    {
        return ServiceCall::run(
            [&](SuccessBlock ok, FailureBlock fail) { SC::getGameInfo(id, gameid, "2", nullptr, ok, fail); });
    }

    // The reply is handed back as it is; each test reads the attribute, header or body it needs.
    QNetworkReply *get(const QString &url) { return ServiceCall::fetch(m_manager, QUrl(url)); }

    // The service's catalogue as export writes it.
    static QByteArray exported(const AdminTool &admin)
    {
        // Runs export on the running service and returns its output as the service's catalogue.
        const AdminResult result = admin.run({"export"});
        // QVERIFY2 returns from the function it stands in when it fails, and a function returning
        // QByteArray cannot do that. The immediately called void lambda gives it one to return
        // from: the failure is recorded and the output is still returned.
        [&] { QVERIFY2(result.exitCode == 0, qPrintable(result.err)); }();
        // Returned as UTF-8 bytes, so exports are compared byte for byte, and so that export
        // output can be written straight back as an import file.
        return result.out.toUtf8();
    }

private Q_SLOTS:
    // One import carries a new game, a change to game 1 and an account. The new game and the
    // change must take effect; the account must not.
    void importAddsAndUpdatesAndLeavesAccountsAlone()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        // The expected report names only gamename and gamedes for game 1. So every other field
        // given here must equal what the sample catalogue already holds.
        const QString file = m_bench.write("update.json", QStringLiteral(R"({"games": [%1,
{"id": 1, "gameid": "1001", "gamename": "星辰幻想·重制", "zimu": "X", "client_type": "2", "plat_id": "2", "genre_id": "1",
 "app_discount": "3.5", "gamedes": "新的介绍", "shoufa": "首发", "f_size": "1.6G", "release_date": "2025-10-11",
 "color": "#4A90E2", "h5page": ""}],
"demo_account": {"username": "demo", "password": "taken-over-1", "mobile": "13800138000"}})")
                                                              .arg(NewGame)
                                                              .toUtf8());
        // The file is imported without --dry-run, so the service's catalogue is changed.
        const AdminResult result = admin.run({"import", file});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        // The report line for a new game reads "add game ID (name)", with the numeric id and not
        // the gameid.
        QVERIFY2(result.out.contains("add game 64 (云海新游)"), qPrintable(result.out));
        // A changed game is reported with the names of the fields that differ, in the order they
        // are listed.
        QVERIFY2(result.out.contains("update game 1 (星辰幻想·重制): gamename, gamedes"), qPrintable(result.out));

        // The new game is looked up by its numeric id 64, the "id" of the file, not by gameid
        // 2099.
        const QJsonObject added = gameInfo("64").value("data").toObject();
        QCOMPARE(added.value("gamename").toString(), QString("云海新游"));
        // The search term is the start of the new game's name. It must find that game alone, so
        // the new game shows up in searches straight after the import.
        const QJsonObject listed = ServiceCall::run([&](SuccessBlock ok, FailureBlock fail) {
            SC::getGameList("云海", "", "2", "", 1, "2", 1, nullptr, ok, fail);
        });
        QCOMPARE(listed.value("data").toArray().size(), 1);
        QCOMPARE(listed.value("data").toArray().at(0)["gameid"].toString(), QString("2099"));
        // The updated description is what a client now gets for game 1.
        QCOMPARE(gameInfo("1").value("data").toObject().value("gamedes").toString(), QString("新的介绍"));
        // Its icon was drawn at once, not at the service's next start.
        QCOMPARE(get(added.value("gameicon").toString())->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                 200);
        // The account in the file is not imported: the demo password is still the old one.
        const QJsonObject login = ServiceCall::run(
            [&](SuccessBlock ok, FailureBlock fail) { SC::loginWithUsername("demo", "demo1234", nullptr, ok, fail); });
        // The old password still logs in, so demo_account in the file was passed over.
        QCOMPARE(login.value("state").toString(), QString("ok"));
    }

    // Each row gives the section the bad entry goes into, the entry itself, and text that the
    // error message must contain.
    void aBadFileChangesNothingAndNamesItsLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("why");
        // Each bad entry follows a good new game, which must not be kept either.
        QTest::newRow("not JSON") << "openings"
                                  << R"({"game": 1 "day": 0})"
                                  << "not valid JSON";
        // id and gameid are moved to 65 and 2100. Without that the entry would clash with game 64
        // above it, and zimu would not be the only fault.
        QTest::newRow("bad letter") << "games"
                                    << QString(NewGame)
                                           .replace(R"("id": 64)", R"("id": 65)")
                                           .replace(R"("gameid": "2099")", R"("gameid": "2100")")
                                           .replace(R"("zimu": "Y")", R"("zimu": "yy")")
                                    << R"("zimu" wants one letter from A to Z, not "yy")";
        // Only genre_id differs from a good entry, and no genre 99 exists.
        QTest::newRow("no such genre") << "games"
                                       << QString(NewGame)
                                              .replace(R"("id": 64)", R"("id": 65)")
                                              .replace(R"("gameid": "2099")", R"("gameid": "2100")")
                                              .replace(R"("genre_id": "1")", R"("genre_id": "99")")
                                       << "names genre 99";
        // id 65 is free, but gameid 1001 is game 1's in the sample, so an import cannot take it
        // for another game.
        QTest::newRow("gameid taken") << "games"
                                      << QString(NewGame)
                                             .replace(R"("id": 64)", R"("id": 65)")
                                             .replace(R"("gameid": "2099")", R"("gameid": "1001")")
                                      << "gameid 1001 belongs to game 1 already";
        // A genre entry without its genre_name is refused.
        QTest::newRow("field missing") << "genres"
                                       << R"({"genre_id": "11"})"
                                       << R"("genre_name" is missing)";
        // A field name the genres section does not know is refused, not ignored.
        QTest::newRow("unknown field") << "genres"
                                       << R"({"genre_id": "11", "genre_name": "新", "colour": "red"})"
                                       << R"("colour" is no field of genres)";
        // A banner must point at a game that exists.
        QTest::newRow("banner of no game") << "banners"
                                           << R"({"game": 999})"
                                           << "there is no game 999";
        // A hot list entry is a bare game id; 998 is no game.
        QTest::newRow("hot game of no game") << "hot_mobile"
                                             << "998"
                                             << "there is no game 998";
        // The same code twice within one new pack is refused.
        QTest::newRow("code twice in a pack") << "gift_packs"
                                              << R"({"cardid": "5001", "game": 1, "cardname": "新手礼包",)"
                                                 R"( "youxiaoqi": "2027-03-31", "codes": ["NEW-1", "NEW-1"]})"
                                              << "code NEW-1 is given twice";
        // That code is already issued in the sample's gift pack 5001, so another pack cannot take
        // it.
        QTest::newRow("code of another pack") << "gift_packs"
                                              << R"({"cardid": "5002", "game": 1, "cardname": "x", "youxiaoqi": "",)"
                                                 R"( "codes": ["H634-Z8QW-C327"]})"
                                              << "code H634-Z8QW-C327 is already issued, in gift pack 5001";
        // The hour 25 is out of range, so "25:00" is no time of day.
        QTest::newRow("time of no day") << "openings"
                                        << R"({"game": 1, "day": 0, "time": "25:00", "serverid": "9"})"
                                        << R"("time" wants a time of day such as 07:30, not "25:00")";
        // An opening's day may only be 0 or 1.
        QTest::newRow("day after tomorrow") << "openings"
                                            << R"({"game": 1, "day": 2, "time": "10:00", "serverid": "9"})"
                                            << R"("day" wants 0 (today) or 1 (tomorrow), not 2)";
        // A bare string stands where an object is wanted.
        QTest::newRow("not an object") << "openings"
                                       << R"("10:00")"
                                       << "an entry is an object";
    }

    // Imports one bad file and expects exit code 2, the file and line of the bad entry, and a
    // catalogue and audit trail left as they were.
    void aBadFileChangesNothingAndNamesItsLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, entry);
        QFETCH(QString, why);
        // One service is shared by all rows, which is possible only because each refused import
        // changes nothing.
        ServiceProcess &service = m_bench.untouched();
        QVERIFY2(service.isRunning(), qPrintable(service.log()));
        // Points the client operations at this instance, so that gameInfo below asks it.
        TestEnvironment::useService(service.url(), 30000);
        const AdminTool admin(service);
        // Snapshot to compare against once the import has been refused.
        const QByteArray before = exported(admin);
        // The bad entry stands on line 4 among the games, on line 6 in a section after them.
        const bool amongGames = section == "games";
        const QString text
            = amongGames
                  ? QStringLiteral("{\n\"games\": [\n%1,\n%2\n]\n}\n").arg(NewGame, entry)
                  : QStringLiteral("{\n\"games\": [\n%1\n],\n\"%2\": [\n%3\n]\n}\n").arg(NewGame, section, entry);
        const QString file = m_bench.write("bad.json", text.toUtf8());
        const AdminResult result = admin.run({"import", file});
        // A refused import exits with 2.
        QCOMPARE(result.exitCode, 2);
        // The error message must name the place as "path:4: " or "path:6: ".
        const QString place = QStringLiteral("%1:%2: ").arg(file).arg(amongGames ? 4 : 6);
        QVERIFY2(result.err.contains(place), qPrintable(result.err));
        QVERIFY2(result.err.contains(why), qPrintable(result.err));
        // This is the same msg the hidden-game test gets for a hidden game, so game 64, though it
        // came before the bad entry, was not kept.
        QCOMPARE(gameInfo("64").value("msg").toString(), QString("该游戏不存在或已下架"));
        // The whole catalogue reads back the same as before the import.
        QCOMPARE(exported(admin), before);
        // An empty audit trail shows that this refusal was not recorded. It also shows that no
        // earlier row on the shared service left an entry.
        QCOMPARE(admin.run({"audit"}).out, QString());
    }

    // With --dry-run the import reports what it would change and then changes nothing.
    void aDryRunTellsAndChangesNothing()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        const QByteArray before = exported(admin);
        // The file both adds game 64 and replaces the H5 hot list with game 47 alone.
        const QString file
            = m_bench.write("dry.json", QStringLiteral(R"({"games": [%1], "hot_h5": [47]})").arg(NewGame).toUtf8());
        const AdminResult result = admin.run({"import", "--dry-run", file});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains("add game 64 (云海新游)"), qPrintable(result.out));
        // The hot_h5 section is reported as hot list 3 in the report.
        QVERIFY2(result.out.contains("replace hot list 3: games 47"), qPrintable(result.out));
        QVERIFY2(result.out.contains("dry run: nothing was changed"), qPrintable(result.out));
        // Game 64 is still not found, so the reported addition was not made.
        QCOMPARE(gameInfo("64").value("msg").toString(), QString("该游戏不存在或已下架"));
        QCOMPARE(exported(admin), before);
        // A dry run leaves no audit entry either.
        QCOMPARE(admin.run({"audit"}).out, QString());
    }

    // Export, import back and import elsewhere must all give the same export.
    void anExportReadsBackTheSame()
    {
        ServiceProcess first;
        AdminWorkbench::serve(first);
        const AdminTool admin(first);
        // Beyond the sample: a hidden game, an opening of the admin's, codes added to a pack.
        QCOMPARE(admin.run({"game", "add", "zz-9", "--name", "Zed", "--type", "h5", "--genre", "5"}).exitCode, 0);
        QCOMPARE(admin.run({"game", "hide", "zz-9"}).exitCode, 0);
        QCOMPARE(
            admin.run({"opening", "add", "1001", "--day", "tomorrow", "--time", "21:15", "--server", "S9"}).exitCode,
            0);
        // Two codes are added from a file to the sample's pack 5001.
        QCOMPARE(admin.run({"codes", "add", "5001", m_bench.write("codes.txt", "EXTRA-1\nEXTRA-2\n")}).exitCode, 0);
        const QByteArray exportedOnce = exported(admin);
        const QString file = m_bench.write("catalogue.json", exportedOnce);
        // The hidden game is written into the export with "hidden": true.
        QVERIFY(exportedOnce.contains(R"("hidden": true)"));

        const AdminResult again = admin.run({"import", file});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        // Importing a service's own export finds nothing to change and prints only that.
        QCOMPARE(again.out, QString("nothing to change\n"));
        QCOMPARE(exported(admin), exportedOnce);

        // Into another service's sample catalogue, it makes the same catalogue there.
        ServiceProcess second;
        // A second, separate instance that keeps its own sample catalogue. After the import,
        // everything in the file, the additions included, must export there exactly as it did from
        // the first.
        QVERIFY2(second.start(), qPrintable(second.log()));
        const AdminTool other(second);
        const AdminResult imported = other.run({"import", file});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        QCOMPARE(exported(other), exportedOnce);
    }

    // A game given its own icon, screenshot and package must have each served back unchanged.
    void aGameWithItsOwnPicturesAndPackage()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        // A 128×128 PNG serves as the icon.
        QImage icon(128, 128, QImage::Format_RGB32);
        icon.fill(Qt::darkGreen);
        QVERIFY(icon.save(m_bench.path("icon.png")));
        // A 240×400 JPEG serves as the screenshot, so the content type check below has a JPEG to
        // find.
        QImage shot(240, 400, QImage::Format_RGB32);
        shot.fill(Qt::darkBlue);
        QVERIFY(shot.save(m_bench.path("shot.jpg"), "JPEG"));
        QByteArray package;
        // 300000 bytes in a repeating pattern that is not all one value. That size is reported
        // below as f_size "0.3M".
        for (int i = 0; i < 300000; ++i)
            package.append(char(i * 7 % 251));
        const QString packageFile = m_bench.write("game.apk", package);

        // The genre is given here by its name, where other calls give a number.
        const AdminResult added = admin.run({"game", "add", "rocket", "--name", "Rocket 测试", "--type", "mobile",
                                             "--genre", "动作冒险", "--icon", m_bench.path("icon.png"), "--screenshot",
                                             m_bench.path("shot.jpg"), "--package", packageFile});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256);
        // The add report prints the package's SHA-256 in hex.
        QVERIFY2(added.out.contains(QString::fromLatin1(digest.toHex())), qPrintable(added.out));

        // An empty id makes gameInfo find the game by its gameid.
        const QJsonObject game = gameInfo("", "rocket").value("data").toObject();
        QCOMPARE(game.value("gamename").toString(), QString("Rocket 测试"));
        QCOMPARE(game.value("genrename").toString(), QString("动作冒险"));
        // f_size is worked out from the 300000-byte package given.
        QCOMPARE(game.value("f_size").toString(), QString("0.3M"));
        QFile iconFile(m_bench.path("icon.png"));
        QVERIFY(iconFile.open(QIODevice::ReadOnly));
        // The icon is served byte for byte as the PNG that was given.
        QCOMPARE(get(game.value("gameicon").toString())->readAll(), iconFile.readAll());
        QNetworkReply *screenshot = get(game.value("screenshot1").toString());
        QFile shotFile(m_bench.path("shot.jpg"));
        QVERIFY(shotFile.open(QIODevice::ReadOnly));
        QCOMPARE(screenshot->readAll(), shotFile.readAll());
        // The screenshot comes back as given and is labelled image/jpeg.
        QCOMPARE(screenshot->header(QNetworkRequest::ContentTypeHeader).toString(), QString("image/jpeg"));
        // The two screenshots not given were drawn.
        QCOMPARE(get(game.value("screenshot2").toString())->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                 200);

        // downGame returns the package's URL in "data".
        const QJsonObject download = ServiceCall::run(
            [&](SuccessBlock ok, FailureBlock fail) { SC::downGame("2", "rocket", "3", nullptr, ok, fail); });
        QNetworkReply *fetched = get(download.value("data").toString());
        QCOMPARE(fetched->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(fetched->readAll(), package);
        // Repr-Digest carries the same SHA-256, base64-encoded between colons.
        QCOMPARE(fetched->rawHeader("Repr-Digest"), "sha-256=:" + digest.toBase64() + ":");
        // The ETag is the first 24 hex characters of that digest, in double quotes.
        QCOMPARE(fetched->rawHeader("ETag"), '"' + digest.toHex().left(24) + '"');

        const AdminResult listed = admin.run({"game", "list"});
        // game list prints one tab-separated row per game, ending with the name and the genre in
        // brackets.
        QVERIFY2(listed.out.contains("rocket\tmobile\tyes\tgiven\tRocket 测试 (动作冒险)"), qPrintable(listed.out));
    }

    // Hiding game 1001 takes it out of search and the hot list and makes its info not found.
    // Showing it brings all three back.
    void aHiddenGameIsOnNoListUntilShown()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        // Counts the search hits for a term taken from game 1's name.
        const auto named = [] {
            return ServiceCall::run([&](SuccessBlock ok, FailureBlock fail) {
                       SC::getGameList("星辰幻想", "", "2", "", 1, "2", 1, nullptr, ok, fail);
                   })
                .value("data")
                .toArray()
                .size();
        };
        // Whether game 1 is on the hot list; ids arrive as strings, hence the comparison with "1".
        const auto onHotList = [] {
            const QJsonArray hot
                = ServiceCall::run([&](SuccessBlock ok, FailureBlock fail) { SC::getHotGame("2", nullptr, ok, fail); })
                      .value("data")
                      .toArray();
            return std::any_of(hot.begin(), hot.end(),
                               [](const QJsonValue &game) { return game["id"].toString() == "1"; });
        };
        QCOMPARE(named(), 1);
        QVERIFY(onHotList());
        // hide takes the gameid 1001, while client calls use the id 1.
        QCOMPARE(admin.run({"game", "hide", "1001"}).exitCode, 0);
        QCOMPARE(named(), 0);
        QVERIFY(!onHotList());
        // A hidden game's info gives the same msg as a game that does not exist.
        QCOMPARE(gameInfo("1").value("msg").toString(), QString("该游戏不存在或已下架"));
        QCOMPARE(admin.run({"game", "show", "1001"}).exitCode, 0);
        QCOMPARE(named(), 1);
        QVERIFY(onHotList());
    }
};

QTEST_GUILESS_MAIN(ServiceAdminCatalogueTest)
#include "tst_service_admin_catalogue.moc"
