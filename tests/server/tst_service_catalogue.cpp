// The catalogue as the screens read it: filters, orders and pages checked against the
// sample catalogue file, the schedule's dates, and every address a reply points to.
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
// The service is told which day is today, so the schedule's dates do not move at midnight.
const QDate Today(2030, 7, 16);
} // namespace

// Qt Test class that loads the sample catalogue file and starts one service process in
// initTestCase, before any other slot runs. Every later test depends on both: replies from
// m_service are compared with what m_catalogue says they should hold. Tests that need different
// start options start a ServiceProcess of their own and let it end with the test.
class ServiceCatalogueTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Started once with a fixed today, so the schedule's expected days can be worked out from the
    // Today constant.
    ServiceProcess m_service;
    // Shared by get, fetch and the Host-header test; each reply it makes is handed to deleteLater
    // instead of being deleted at once.
    QNetworkAccessManager m_manager;
    // Parsed catalogue file, used only as the expected side. Its keys read here are "games",
    // "genres", "openings", "hot_mobile" and "hot_h5".
    QJsonObject m_catalogue;

    // ServiceCall::run takes a callable that receives the success and failure blocks and returns
    // the reply as one JSON object; the "state", "data" and "msg" keys read throughout come from
    // that object.
    static QJsonObject call(const ServiceCall::Operation &operation) { return ServiceCall::run(operation); }

    QJsonArray page(const QString &name, const QString &letter, const QString &platform, const QString &genre, int page,
                    const QString &clientType, int sort)
    {
        // The lambda captures by reference, which holds because run has already produced the reply
        // by the time it returns.
        const QJsonObject reply = call([&](SuccessBlock ok, FailureBlock fail) {
            SC::getGameList(name, letter, platform, genre, page, clientType, sort, nullptr, ok, fail);
        });
        // QCOMPARE returns from the function it sits in, and this function returns an array, so
        // the check runs in a void lambda called at once. A failed check is recorded, and page
        // still returns whatever "data" holds.
        [&] { QCOMPARE(reply.value("state").toString(), QString("ok")); }();
        // A missing or non-array "data" becomes an empty array, which allPages takes as the end of
        // the list.
        return reply.value("data").toArray();
    }

    // Every page of a list until the first empty one.
    QJsonArray allPages(const QString &name, const QString &letter, const QString &platform, const QString &genre,
                        const QString &clientType, int sort)
    {
        QJsonArray games;
        // Pages start at 1, because page 0 is refused. The bound of 19 pages caps the result at
        // 190 games, so a list that never empties cannot loop forever.
        for (int n = 1; n < 20; ++n) {
            const QJsonArray one = page(name, letter, platform, genre, n, clientType, sort);
            // A page that comes back empty too early cuts the list short; the set comparisons
            // against the catalogue then report the missing games.
            if (one.isEmpty())
                break;
            // Same lambda wrapping as in page. Ten games per page is also the size that
            // pagesAreFullUntilTheEnd works from.
            [&] { QVERIFY(one.size() <= 10); }();
            for (const QJsonValue &game : one)
                games.append(game);
        }
        return games;
    }

    // The ids of the catalogue file's games that a predicate picks.
    QSet<QString> expectedIds(const std::function<bool(const QJsonObject &)> &pick) const
    {
        // The file stores ids as numbers while replies carry them as strings, so each id is turned
        // into decimal text to be comparable with the output of ids().
        QSet<QString> ids;
        for (const QJsonValue &game : m_catalogue.value("games").toArray())
            if (pick(game.toObject()))
                ids.insert(QString::number(game["id"].toInt()));
        return ids;
    }

    // The client type ("2" mobile, "4" H5) of the catalogue file's game with that id.
    QString clientType(int id) const
    {
        // Linear scan. An id that is not in the file gives an empty string, which matches neither
        // "2" nor "4" in the schedule test.
        for (const QJsonValue &game : m_catalogue.value("games").toArray())
            if (game["id"].toInt() == id)
                return game["client_type"].toString();
        return {};
    }

    // Joins a game to its genre by comparing genre_id as strings; returns an empty string when no
    // genre matches.
    QString genreName(const QJsonObject &game) const
    {
        for (const QJsonValue &genre : m_catalogue.value("genres").toArray())
            if (genre["genre_id"].toString() == game["genre_id"].toString())
                return genre["genre_name"].toString();
        return {};
    }

    // Keeps reply order and duplicates, unlike expectedIds, so callers can check ordering and
    // count repeats.
    static QList<QString> ids(const QJsonArray &games)
    {
        QList<QString> list;
        for (const QJsonValue &game : games)
            list << game["id"].toString();
        return list;
    }

    // Callers read the status, headers and body of the returned reply straight away.
    QNetworkReply *get(const QString &url) { return ServiceCall::fetch(m_manager, QUrl(url)); }

    // A ranged GET of `url`: status, the headers that describe the body, and the body.
    struct Fetched
    {
        // HTTP status code; 0 when the reply carries none, since toInt on an empty attribute
        // yields 0.
        int status;
        QByteArray etag;
        QByteArray contentRange;
        QByteArray body;
        // Raw Content-Length header, compared with the decimal size of the body.
        QByteArray contentLength;
        // Raw Repr-Digest header; the range test expects it in the form "sha-256=:" followed by
        // base64 and a closing colon.
        QByteArray reprDigest;
    };
    // An empty range or ifRange leaves that header out, so fetch(url) alone is a plain GET.
    Fetched fetch(const QString &url, const QByteArray &range = {}, const QByteArray &ifRange = {})
    {
        QNetworkRequest request{QUrl(url)};
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        if (!ifRange.isEmpty())
            request.setRawHeader("If-Range", ifRange);
        QNetworkReply *reply = m_manager.get(request);
        // The spy is created before isFinished is checked, so a finish between the two is not
        // lost. The wait is capped at 60 seconds; after a timeout the reply is read as it stands.
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(60000);
        // deleteLater only takes effect when the event loop runs again, so the reads in the return
        // statement below still use a live reply.
        reply->deleteLater();
        // Braced initialisation follows declaration order, so the body is read after the two
        // headers and before the last two.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->rawHeader("ETag"),
                reply->rawHeader("Content-Range"),
                reply->readAll(),
                reply->rawHeader("Content-Length"),
                reply->rawHeader("Repr-Digest")};
    }

    // Asks for a game's download address through downGame with fixed "2" and "3" arguments; gives
    // an empty string when the reply has no string "data".
    QString packageAddress(const QString &gameid)
    {
        const QJsonObject reply
            = call([&](SuccessBlock ok, FailureBlock fail) { SC::downGame("2", gameid, "3", nullptr, ok, fail); });
        return reply.value("data").toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If the environment variable is unset, the path starts at "/server/data" and the open
        // below fails the whole case.
        QFile file(qEnvironmentVariable("OVENDA_SOURCE_DIR") + "/server/data/catalogue.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_catalogue = QJsonDocument::fromJson(file.readAll()).object();
        // Today goes in as ISO text, so the service's idea of today and tomorrow matches the days
        // scheduleIsTodayAndTomorrow expects. The service log is shown if the start fails.
        QVERIFY2(m_service.start({"--today", Today.toString(Qt::ISODate)}), qPrintable(m_service.log()));
        // Points the controller calls made through ServiceCall at this service, with a limit of
        // 30000.
        TestEnvironment::useService(m_service.url(), 30000);
    }

    // Each row gives five request strings and a predicate that picks, from the catalogue file,
    // exactly the games that request should return.
    void listsFilterLikeTheCatalogue_data()
    {
        using Pick = std::function<bool(const QJsonObject &)>;
        QTest::addColumn<QStringList>("request"); // name, letter, platform, genre, client type
        QTest::addColumn<Pick>("pick");
        // The mobile and h5 predicates are copied into later rows through [=] captures and
        // combined with further conditions.
        const auto mobile = [](const QJsonObject &g) { return g["client_type"].toString() == "2"; };
        const auto h5 = [](const QJsonObject &g) { return g["client_type"].toString() == "4"; };
        QTest::newRow("mobile catalogue") << QStringList{"", "", "2", "", "2"} << Pick(mobile);
        QTest::newRow("H5 catalogue") << QStringList{"", "", "", "", "4"} << Pick(h5);
        // The predicate checks only plat_id, so this row also requires every platform-5 game in
        // the file to be an H5 game.
        QTest::newRow("H5 of platform 5") << QStringList{"", "", "5", "", "4"}
                                          << Pick([](const QJsonObject &g) { return g["plat_id"].toString() == "5"; });
        QTest::newRow("name, plain") << QStringList{"泡泡", "", "", "", "4"} << Pick([=](const QJsonObject &g) {
            return h5(g) && g["gamename"].toString().contains("泡泡");
        });
        // Expects the same set as the plain row, so the name must be matched after
        // percent-decoding.
        QTest::newRow("name, percent-encoded")
            << QStringList{"%E6%B3%A1%E6%B3%A1", "", "", "", "4"}
            << Pick([=](const QJsonObject &g) { return h5(g) && g["gamename"].toString().contains("泡泡"); });
        // "%25" is an encoded percent sign. It must match nothing, not act as a wildcard that
        // matches every game.
        QTest::newRow("name with a LIKE wildcard")
            << QStringList{"%25", "", "2", "", "2"} << Pick([](const QJsonObject &) { return false; });
        QTest::newRow("letter") << QStringList{"", "X", "2", "", "2"}
                                << Pick([=](const QJsonObject &g) { return mobile(g) && g["zimu"].toString() == "X"; });
        // A lower-case letter must give the same games as its upper-case form.
        QTest::newRow("letter, lower case")
            << QStringList{"", "x", "2", "", "2"}
            << Pick([=](const QJsonObject &g) { return mobile(g) && g["zimu"].toString() == "X"; });
        // The genre is sent encoded and compared by name through genreName, not by genre_id.
        QTest::newRow("genre, percent-encoded")
            << QStringList{"", "", "2", "%E8%A7%92%E8%89%B2%E6%89%AE%E6%BC%94", "2"}
            << Pick([=, this](const QJsonObject &g) { return mobile(g) && genreName(g) == "角色扮演"; });
        // This name lifts the genre filter, so the row expects every mobile game, the same as an
        // empty genre.
        QTest::newRow("all genres tile") << QStringList{"", "", "2", "全部类型", "2"} << Pick(mobile);
        // A genre name that no genre has gives an empty list, not the unfiltered one.
        QTest::newRow("unknown genre") << QStringList{"", "", "2", "没有这个类型", "2"}
                                       << Pick([](const QJsonObject &) { return false; });
    }

    void listsFilterLikeTheCatalogue()
    {
        QFETCH(QStringList, request);
        QFETCH(std::function<bool(const QJsonObject &)>, pick);
        // Every filter row uses sort 1, the newest-first order that newestComesFirst checks.
        const QJsonArray games = allPages(request[0], request[1], request[2], request[3], request[4], 1);
        const QList<QString> got = ids(games);
        // A set smaller than the list means a game appeared on two pages, for example when the
        // order is not stable between page requests.
        QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size()); // no game on two pages
        // Set equality catches both missing and extra games and ignores order.
        QCOMPARE(QSet<QString>(got.begin(), got.end()), expectedIds(pick));
        for (const QJsonValue &game : games) {
            QCOMPARE(game["client_type"].toString(), request[4]);
            // Both spellings of the genre key must be present with the same value.
            QCOMPARE(game["genre_name"].toString(), game["genrename"].toString());
            QVERIFY(!game["gameicon"].toString().isEmpty());
            // H5 rows need their page, mobile detail pages their three screenshots.
            if (request[4] == "4")
                QVERIFY(game["h5url"].toString().endsWith(".html"));
            else
                QVERIFY(!game["screenshot3"].toString().isEmpty());
        }
    }

    void pagesAreFullUntilTheEnd()
    {
        const int mobileGames
            = expectedIds([](const QJsonObject &g) { return g["client_type"].toString() == "2"; }).size();
        // Ceiling division. With 23 mobile games, (23 + 9) / 10 = 3 pages, and the last holds 23 -
        // 20 = 3. With 30 games it is still 3 pages, and the last holds 10.
        const int lastPage = (mobileGames + 9) / 10;
        // A full first page presumes the file has at least ten mobile games.
        QCOMPARE(page("", "", "2", "", 1, "2", 1).size(), 10);
        QCOMPARE(page("", "", "2", "", lastPage, "2", 1).size(), mobileGames - (lastPage - 1) * 10);
        QCOMPARE(page("", "", "2", "", lastPage + 1, "2", 1).size(), 0);
        // The largest int page must still give an ok reply (page checks the state) with no games.
        QCOMPARE(page("", "", "2", "", 2147483647, "2", 1).size(), 0);
    }

    void ordersSortTheWholeList_data()
    {
        // Sort 2 is discount high to low and 3 low to high. Sort 1 is covered by newestComesFirst,
        // and 4 is refused.
        QTest::addColumn<int>("sort");
        QTest::newRow("discount high to low") << 2;
        QTest::newRow("discount low to high") << 3;
    }

    void ordersSortTheWholeList()
    {
        QFETCH(int, sort);
        const QJsonArray games = allPages("", "", "2", "", "2", sort);
        // The count must equal all mobile games, so sorting across pages neither drops nor repeats
        // games, at least in number.
        QCOMPARE(games.size(),
                 expectedIds([](const QJsonObject &g) { return g["client_type"].toString() == "2"; }).size());
        for (int i = 1; i < games.size(); ++i) {
            const double before = games[i - 1]["app_discount"].toString().toDouble();
            const double after = games[i]["app_discount"].toString().toDouble();
            // Sort 2 must never rise and sort 3 never fall; equal neighbours pass. The message
            // names the first index out of order.
            QVERIFY2(sort == 2 ? before >= after : before <= after, qPrintable(QString("at %1").arg(i)));
        }
    }

    void newestComesFirst()
    {
        // Maps id text to release_date text for the games in the file.
        QHash<QString, QString> released;
        for (const QJsonValue &game : m_catalogue.value("games").toArray())
            released.insert(QString::number(game["id"].toInt()), game["release_date"].toString());
        const QJsonArray games = allPages("", "", "2", "", "2", 1);
        // Dates are compared as strings, so they must be written so that text order is date order.
        // An id that is not in the file maps to an empty string, which sorts before any date.
        for (int i = 1; i < games.size(); ++i)
            QVERIFY(released.value(games[i - 1]["id"].toString()) >= released.value(games[i]["id"].toString()));
    }

    void badListRequestsAreRefused_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("letter");
        // Each row breaks one rule: a page below 1, a sort beyond 3, or a letter longer than one
        // character. Each must give state "error" with a non-empty message.
        QTest::newRow("page 0") << 0 << 1 << "";
        QTest::newRow("negative page") << -3 << 1 << "";
        QTest::newRow("sort 4") << 1 << 4 << "";
        QTest::newRow("two letters") << 1 << 1 << "AB";
    }

    void badListRequestsAreRefused()
    {
        QFETCH(int, pageNumber);
        QFETCH(int, sort);
        QFETCH(QString, letter);
        const QJsonObject reply = call([&](SuccessBlock ok, FailureBlock fail) {
            SC::getGameList("", letter, "2", "", pageNumber, "2", sort, nullptr, ok, fail);
        });
        QCOMPARE(reply.value("state").toString(), QString("error"));
        QVERIFY(!reply.value("msg").toString().isEmpty());
    }

    void gameInfoByIdOrGameid()
    {
        // A game is named either by id or by gameid, with the other passed empty.
        const auto info = [](const QString &id, const QString &gameid, const QString &platform) {
            return ServiceCall::run(
                [=](SuccessBlock ok, FailureBlock fail) { SC::getGameInfo(id, gameid, platform, nullptr, ok, fail); });
        };
        // Id 1 and gameid 1001 name the same game; the lines check both directions of the lookup.
        QCOMPARE(info("1", "", "2").value("data").toObject().value("gameid").toString(), QString("1001"));
        QCOMPARE(info("", "1001", "2").value("data").toObject().value("id").toString(), QString("1"));
        // The H5 detail page asks with platform 3 even for platform-5 games.
        const QJsonObject h5 = info("", "3011", "3").value("data").toObject();
        QCOMPARE(h5.value("plat_id").toString(), QString("5"));
        QVERIFY(!h5.value("genrename").toString().isEmpty());
        // With neither id nor gameid the reply is an error, and an unknown id gets the fixed
        // not-found message.
        QCOMPARE(info("", "", "2").value("state").toString(), QString("error"));
        QCOMPARE(info("9999", "", "2").value("msg").toString(), QString("该游戏不存在或已下架"));
    }

    void hotGamesAndGenres()
    {
        // Platform 2 is read from hot_mobile and platform 3 from hot_h5. The lists are compared in
        // order, so the reply must keep the file's order.
        for (const auto &[platform, section] :
             {std::pair{QString("2"), QString("hot_mobile")}, {QString("3"), QString("hot_h5")}}) {
            const QJsonObject reply
                = call([&](SuccessBlock ok, FailureBlock fail) { SC::getHotGame(platform, nullptr, ok, fail); });
            QList<QString> expected;
            for (const QJsonValue &id : m_catalogue.value(section).toArray())
                expected << QString::number(id.toInt());
            QCOMPARE(ids(reply.value("data").toArray()), expected);
        }
        const QJsonObject genres
            = call([](SuccessBlock ok, FailureBlock fail) { SC::getGenretypeList("2", nullptr, ok, fail); });
        // Every genre in the file is returned, with the role-playing genre first.
        QCOMPARE(genres.value("data").toArray().size(), m_catalogue.value("genres").toArray().size());
        QCOMPARE(genres.value("data").toArray().first()["genre_name"].toString(), QString("角色扮演"));
    }

    void scheduleIsTodayAndTomorrow_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("type");
        // Type 1 is today and 2 tomorrow; the test turns this into a day offset of type - 1.
        QTest::newRow("mobile today") << 2 << 1;
        QTest::newRow("mobile tomorrow") << 2 << 2;
        QTest::newRow("H5 today") << 3 << 1;
        QTest::newRow("H5 tomorrow") << 3 << 2;
    }

    void scheduleIsTodayAndTomorrow()
    {
        QFETCH(int, platform);
        QFETCH(int, type);
        // For example, type 2 gives Today plus one day.
        const QDate day = Today.addDays(type - 1);
        const QJsonObject reply = call(
            [&](SuccessBlock ok, FailureBlock fail) { SC::getOpenServerList(platform, type, nullptr, ok, fail); });
        QStringList expected;
        // Expected entries are "HH:mm serverid" for each opening on that day offset whose game has
        // client type "2" on platform 2, or "4" otherwise.
        for (const QJsonValue &opening : m_catalogue.value("openings").toArray())
            if (opening["day"].toInt() == type - 1
                && clientType(opening["game"].toInt()) == (platform == 2 ? "2" : "4"))
                expected << opening["time"].toString() + " " + opening["serverid"].toString();
        QStringList got;
        // Mobile replies carry the time under begintime and the name and icon under gamename and
        // gameicon; H5 replies use times, game and pic.
        const QString timeKey = platform == 2 ? "begintime" : "times";
        for (const QJsonValue &server : reply.value("data").toArray()) {
            // The time is epoch seconds sent as text and read back in local time.
            const QDateTime at = QDateTime::fromSecsSinceEpoch(server[timeKey].toString().toLongLong());
            QCOMPARE(at.date(), day);
            got << at.toString("HH:mm") + " " + server["serverid"].toString();
            QVERIFY(!server[platform == 2 ? "gamename" : "game"].toString().isEmpty());
            QVERIFY(!server[platform == 2 ? "gameicon" : "pic"].toString().isEmpty());
        }
        // Zero-padded "HH:mm" text sorts in time order. The received list keeps reply order, so
        // the comparison also checks that the reply is ordered by opening time.
        expected.sort();
        QCOMPARE(got, expected); // in order of opening time
    }

    void everyAddressLoads()
    {
        const QJsonArray games = page("", "", "2", "", 1, "2", 1);
        const QJsonArray h5 = page("", "", "", "", 1, "4", 1);
        const QJsonObject banners
            = call([](SuccessBlock ok, FailureBlock fail) { SC::getImage("2", nullptr, ok, fail); });
        const QJsonObject share = call([](SuccessBlock ok, FailureBlock fail) { SC::getShare(nullptr, ok, fail); });
        const QJsonObject version = call([](SuccessBlock ok, FailureBlock fail) { SC::getVersion(nullptr, ok, fail); });
        const QJsonObject download = call([&](SuccessBlock ok, FailureBlock fail) {
            SC::downGame("2", games[0]["gameid"].toString(), "3", nullptr, ok, fail);
        });
        // Each of the eight share fields must be non-empty; a failure message names the key.
        for (const char *key : {"icon", "wxg", "wxt", "wxd", "qqt", "qqd", "qqzt", "qqzd"})
            QVERIFY2(!share.value("data")[key].toString().isEmpty(), key);
        // The version's "d" value must have exactly three '|'-separated fields.
        QCOMPARE(version.value("data")["d"].toString().split('|').size(), 3);

        QStringList pictures{share.value("data")["icon"].toString(), games[0]["gameicon"].toString(),
                             games[0]["screenshot1"].toString(), games[0]["screenshot3"].toString(),
                             h5[0]["gameicon"].toString()};
        for (const QJsonValue &banner : banners.value("data").toArray())
            pictures << banner["pic"].toString();
        // Five fixed pictures plus exactly five banners.
        QCOMPARE(pictures.size(), 5 + 5);
        for (const QString &url : pictures) {
            QNetworkReply *reply = get(url);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            // Each picture must come with a max-age Cache-Control header and decode as a PNG.
            QVERIFY2(reply->rawHeader("Cache-Control").startsWith("max-age="), qPrintable(url));
            QVERIFY2(!QImage::fromData(reply->readAll(), "PNG").isNull(), qPrintable(url));
        }
        // Pairs of address and text its body must contain: the H5 page with a tgid query, the
        // version's "u" page, and the mobile game's apkdir page showing its name.
        const QList<std::pair<QString, QString>> pages{
            {h5[0]["h5url"].toString() + "?tgid=8599", "<canvas"},
            {version.value("data")["u"].toString(), "8999"},
            {games[0]["apkdir"].toString(), games[0]["gamename"].toString()},
        };
        for (const auto &[url, shows] : pages) {
            QNetworkReply *reply = get(url);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            QVERIFY2(QString::fromUtf8(reply->readAll()).contains(shows), qPrintable(url));
        }
    }

    void packageIsAFewStableMegabytes()
    {
        const QString address = packageAddress("1001");
        // The package address must sit on this service's own base URL, followed by a slash.
        QVERIFY2(address.startsWith(m_service.url().toString() + "/"), qPrintable(address));
        const Fetched whole = fetch(address);
        QCOMPARE(whole.status, 200);
        // At least 2 MiB and under 4 MiB; a failure message gives the size.
        QVERIFY2(whole.body.size() >= 2 * 1024 * 1024 && whole.body.size() < 4 * 1024 * 1024,
                 qPrintable(QString::number(whole.body.size())));
        QVERIFY(!whole.etag.isEmpty());
        // The same bytes and tag again, from another instance with a data folder of its own too.
        ServiceProcess other;
        QVERIFY2(other.start(), qPrintable(other.log()));
        // Only the base URL is swapped; the path stays the same.
        const Fetched again = fetch(QString(address).replace(m_service.url().toString(), other.url().toString()));
        QCOMPARE(again.etag, whole.etag);
        QVERIFY(again.body == whole.body);
        // Another game has a file of its own.
        const Fetched second = fetch(packageAddress("1002"));
        QCOMPARE(second.status, 200);
        QVERIFY(second.etag != whole.etag);
        // Comparing the first 4096 bytes shows the two games' files differ from their very start.
        QVERIFY(second.body.left(4096) != whole.body.left(4096));
    }

    void packageHonoursRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        // When false, If-Range carries a tag the service never issued.
        QTest::addColumn<bool>("sameTag"); // If-Range names the current version
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first"); // of the whole file; -1: nothing of it
        QTest::addColumn<qint64>("length"); // -1: to the end
        QTest::newRow("from the middle") << QByteArray("bytes=1000000-") << true << 206 << qint64(1000000)
                                         << qint64(-1);
        QTest::newRow("closed range") << QByteArray("bytes=10-19") << true << 206 << qint64(10) << qint64(10);
        // A negative first counts from the end: -100 means the last 100 bytes.
        QTest::newRow("last bytes") << QByteArray("bytes=-100") << true << 206 << qint64(-100) << qint64(100);
        // A start past the end gives 416, and the body check is skipped.
        QTest::newRow("past the end") << QByteArray("bytes=99999999-") << true << 416 << qint64(-1) << qint64(0);
        // An If-Range tag that does not match means the whole file comes back with 200.
        QTest::newRow("another version") << QByteArray("bytes=1000000-") << false << 200 << qint64(0) << qint64(-1);
        // Several ranges get the whole file with 200, not a multipart reply.
        QTest::newRow("several ranges") << QByteArray("bytes=0-1,5-6") << true << 200 << qint64(0) << qint64(-1);
        // A range unit other than bytes is ignored, and the whole file comes back.
        QTest::newRow("not bytes") << QByteArray("pages=1-2") << true << 200 << qint64(0) << qint64(-1);
    }

    void packageHonoursRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(bool, sameTag);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        const QString address = packageAddress("1003");
        // The whole file is fetched first; its size, tag and digest are the reference for the
        // part.
        const Fetched whole = fetch(address);
        const qint64 total = whole.body.size();
        // "\"older\"" has the quoted form of an ETag but never matches the current one.
        const Fetched part = fetch(address, range, sameTag ? whole.etag : QByteArray("\"older\""));
        QCOMPARE(part.status, status);
        QCOMPARE(part.etag, whole.etag);
        // Every reply says its length, and the digest of the whole file whatever part it carries.
        QCOMPARE(whole.contentLength, QByteArray::number(total));
        // Holds for every row, including 416, where the body is whatever the service sent.
        QCOMPARE(part.contentLength, QByteArray::number(part.body.size()));
        const QByteArray digest = QCryptographicHash::hash(whole.body, QCryptographicHash::Sha256).toBase64();
        // The digest is the base64 SHA-256 of the whole file between colons, and the part carries
        // the same value.
        QCOMPARE(whole.reprDigest, "sha-256=:" + digest + ':');
        QCOMPARE(part.reprDigest, whole.reprDigest);
        if (first < 0 && length == 0) {
            QCOMPARE(part.contentRange, "bytes */" + QByteArray::number(total));
            return;
        }
        // With first -100 and a total of 3000000, start is 2999900, and mid takes the 100 bytes to
        // the end. A length of -1 makes mid run to the end.
        const qint64 start = first < 0 ? total + first : first;
        const QByteArray expected = whole.body.mid(start, length);
        QVERIFY(part.body == expected);
        // Content-Range is checked only on 206. For bytes=10-19 it must read "bytes 10-19/"
        // followed by the total.
        if (status == 206)
            QCOMPARE(part.contentRange, "bytes " + QByteArray::number(start) + '-'
                                            + QByteArray::number(start + expected.size() - 1) + '/'
                                            + QByteArray::number(total));
    }

    void addressesAreThePublicOneWhateverTheHostSays_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An empty base is replaced by the address the started service reports.
        QTest::addColumn<QString>("base"); // empty: the address the service listens on
        QTest::newRow("default") << QStringList() << QString();
        QTest::newRow("configured") << QStringList{"--public-url", "https://games.example.com:8443"}
                                    << "https://games.example.com:8443";
    }

    void addressesAreThePublicOneWhateverTheHostSays()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, base);
        ServiceProcess service;
        QVERIFY2(service.start(arguments), qPrintable(service.log()));
        if (base.isEmpty())
            base = service.url().toString();
        // A client (or an attacker) naming another host does not get its name back in the addresses.
        QNetworkRequest request(service.endpoint());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // The addresses in the reply must still start with base, not with this host name.
        request.setRawHeader("Host", "evil.example:8645");
        QNetworkReply *reply = m_manager.post(
            request, "data=" + QUrl::toPercentEncoding(*SC::jiami("api=gameinfo&gameid=1001&id=&plat_id=2&tgid=8999")));
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(60000);
        // Parse failures or missing keys give an empty object, and the checks below then fail on
        // an empty gameicon.
        const QJsonObject game = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
        QVERIFY2(game.value("gameicon").toString().startsWith(base + "/img/"),
                 qPrintable(game.value("gameicon").toString()));
        QVERIFY(game.value("apkdir").toString().startsWith(base + "/index.php/"));
        reply->deleteLater();
    }

    void missingContentIs404()
    {
        // Missing files, a game download that is not served, and paths that climb out with ".."
        // plainly or encoded all must give 404.
        for (const QString &path :
             {"/img/nothing.png", "/img/../catalogue.db", "/h5/nothing.html", "/index.php/index/download?gameid=3001",
              "/packages/3001.apk", "/packages/nope.apk", "/packages/..%2F1001.apk"})
            QCOMPARE(
                get(m_service.url().toString() + path)->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                404);
    }

    void downloadsAreForMobileGamesOnly()
    {
        const auto download = [](const QString &gameid) {
            return ServiceCall::run(
                [=](SuccessBlock ok, FailureBlock fail) { SC::downGame("2", gameid, "3", nullptr, ok, fail); });
        };
        // Asking to download game 3001 gives state error, and an unknown gameid gets the not-found
        // message.
        QCOMPARE(download("3001").value("state").toString(), QString("error"));
        QCOMPARE(download("nope").value("msg").toString(), QString("该游戏不存在或已下架"));
    }
};

// Builds main around a QCoreApplication, whose event loop the network replies and the QSignalSpy
// waits rely on.
QTEST_GUILESS_MAIN(ServiceCatalogueTest)
#include "tst_service_catalogue.moc"
