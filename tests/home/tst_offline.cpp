// The catalogue as last seen: replies filled from the scripted peer are shown again after a
// restart without the service, under each list's own bar, until that list's fresh rows
// replace them; a new choice never shows the old rows; nothing that needs the service is
// answered from the store.
#include "GameNames.h"
#include "RefusingPort.h"
#include "TestClock.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/platform/OfflineCatalogue.h"
#include "discover/GameDetailVC.h"
#include "discover/OpenServerVC.h"
#include "discover/SearchVC.h"
#include "home/H5GameDetailVC.h"
#include "home/HomeVC.h"
#include "service/HTTP.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"
#include "store/StoredReplies.h"

#include <QDateTime>
#include <QJsonArray>
#include <QtTest>

using Response = TestPeer::Response;

namespace {
// Runs the app's view controllers and ServerController calls against a scripted TestPeer, then
// restarts the TestEnvironment with the service pointed at a RefusingPort. The tests then check
// what is answered from stored replies, what notice each screen shows, and when it asks again. A
// TestClock set to keptAt stamps replies as they are kept, and moving it before the offline load
// decides the notice's wording and whether a day's schedule still stands in. init builds a fresh
// environment and peer for every test, and cleanup releases them. fillHome and fillOpenings load
// screens once online and check that nothing more reaches the peer; restartOffline swaps in a
// restarted environment over the same store with the service gone, and assertions wait for
// activity().inFlight() to reach zero before checking settled state.
QJsonArray games(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", i}, {"gameid", 1000 + i}, {"gamename", prefix + QString::number(i)}});
    return list;
}

// A single banner, so imgAry reaching one entry shows the banner reply arrived, and bannerPictures
// can be checked against its pic.
const QJsonArray Banners{QJsonObject{{"pic", "http://h/b1.png"}, {"url", "11"}}};

// 2026-03-14 09:26 local time, the moment the replies are kept.
qint64 keptAt()
{
    // Built in local time, so the clock reading in KeptAtNotice holds in any time zone.
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26)).toSecsSinceEpoch();
}

// Taken from HTTP, so toast checks follow the app's own text.
const QString NetworkToast = QString::fromUtf8(HTTP::NetworkToast);
// The notice for a reply kept at keptAt and read back the same day; only the time is named.
const QString KeptAtNotice = QStringLiteral("网络不可用，显示的是 09:26 的内容");

QJsonObject gameInfo()
{
    // id 12 and gameid 1007 match the gid "12" set on detail pages and the gameid used by the gift
    // requests.
    return QJsonObject{{"id", 12}, {"gameid", 1007}, {"gamename", "星际"}};
}

QJsonObject gifts(const QString &name)
{
    // One card, so a page built from it has exactly one gift.
    return QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 5}, {"cardname", name}}}}};
}
} // namespace

class OfflineTest : public QObject
{
    Q_OBJECT
    TestClock m_clock{keptAt()};
    // Rebuilt per test in init and released in cleanup, after the peer.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;
    // Lives across all tests; init checks it is valid before any test points the service at it.
    RefusingPort m_refusing;

    // The home tab loaded against the peer: its list and banners kept.
    void fillHome(const QString &prefix)
    {
        // Scripted answers for the list and the banners; every other API gets init's empty
        // default.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(prefix, 3)));
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        HomeVC home;
        home.viewDidLoad();
        // Waits for the banner reply, then nothingMoreArrives checks that no further request
        // reaches the peer, so nothing from this load is still out when the test restarts.
        QTRY_COMPARE(home.imgAry().size(), 1);
        QVERIFY(m_peer->nothingMoreArrives());
    }

    // Today's mobile openings, kept.
    void fillOpenings(const QString &prefix)
    {
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(games(prefix, 2)));
        OpenServerVC servers;
        servers.viewDidLoad();
        // Two rows, as games(prefix, 2) gives.
        QTRY_COMPARE(servers.serverAry()->count(), 2);
        QVERIFY(m_peer->nothingMoreArrives());
    }

    // The app started again, with the service gone.
    void restartOffline()
    {
        // Restarts first, then points the new environment's service at the refusing port, so every
        // request fails to connect while the store written before the restart is read by the
        // restarted environment.
        m_env->restart({.clock = &m_clock});
        TestEnvironment::useService(m_refusing.url(), 2000);
    }

private Q_SLOTS:
    void init()
    {
        // The clock goes back before the environment is built, since it stamps what this test
        // keeps.
        m_clock.setNow(keptAt());
        m_env = std::make_unique<TestEnvironment>(AppContext::Options{.clock = &m_clock});
        m_peer = std::make_unique<TestPeer>();
        QVERIFY(m_peer->listen());
        QVERIFY(m_refusing.isValid());
        TestEnvironment::useService(m_peer->url(), 2000);
        // Unlisted APIs answer with an empty list, so calls that no test scripts still succeed.
        m_peer->setDefault(Response::ok(QJsonArray()));
        DBHelper database;
        database.inittables();
    }

    void cleanup()
    {
        // The peer goes before the environment it served.
        m_peer.reset();
        m_env.reset();
    }

    void restartedWithoutServiceShowsTheKeptRowsUnderTheBar()
    {
        fillHome(QStringLiteral("手游"));
        restartOffline();
        m_clock.setNow(keptAt() + 3600); // the same day, an hour later
        ToastLog toasts;

        HomeVC home;
        // Nothing stored is shown before the first load.
        QVERIFY(!home.shownFrom()->stored());
        home.viewDidLoad();
        QTRY_COMPARE(home.imgAry().size(), 1);
        QCOMPARE(names(home.gameAry()), QStringList({"手游1", "手游2", "手游3"}));
        QCOMPARE(home.bannerPictures(), QStringList({"http://h/b1.png"}));
        QVERIFY(home.shownFrom()->stored());
        // The notice names only the keeping time, since the clock still reads the same day.
        QCOMPARE(home.shownFrom()->notice(), KeptAtNotice);
        // The list and the banners both failed, and their toast came once; the version
        // check, which keeps nothing, failed with its own.
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QCOMPARE(toasts.texts, QStringList({NetworkToast, NetworkToast}));

        // While the kept rows stand in, reloading them brings no toast again; what needs the
        // service still says it failed.
        home.headerRefresh();
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        // Still two toasts: reloading while stored rows stand in adds none.
        QCOMPARE(toasts.texts.size(), 2);
        bool loggedIn = false;
        ServerController::loginWithUsername("demo", "demo1234", nullptr,
                                            [&loggedIn](const QJsonValue &) { loggedIn = true; }, {});
        // Login is not answered from the store: a third toast comes and its callback does not run.
        QTRY_COMPARE(toasts.texts.size(), 3);
        QVERIFY(!loggedIn);
        QCOMPARE(names(home.gameAry()), QStringList({"手游1", "手游2", "手游3"}));
    }

    void theBarNamesTheDayWhenItIsNotToday_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("text");
        // 09:26 plus 14 hours is 23:26 on the same day, so the notice gives the time alone. At 24
        // hours later the month and day are added, and in the next year the year is added too.
        QTest::newRow("same day") << keptAt() + 14 * 3600 << QStringLiteral("网络不可用，显示的是 09:26 的内容");
        QTest::newRow("next day") << keptAt() + 24 * 3600
                                  << QStringLiteral("网络不可用，显示的是 3月14日 09:26 的内容");
        QTest::newRow("next year") << QDateTime(QDate(2027, 1, 2), QTime(8, 0)).toSecsSinceEpoch()
                                   << QStringLiteral("网络不可用，显示的是 2026年3月14日 09:26 的内容");
    }

    void theBarNamesTheDayWhenItIsNotToday()
    {
        QFETCH(qint64, now);
        QFETCH(QString, text);
        fillHome(QStringLiteral("g"));
        restartOffline();
        m_clock.setNow(now);
        HomeVC home;
        home.viewDidLoad();
        // Rows come from the store, so their arrival means the notice is set.
        QTRY_COMPARE(home.gameAry()->count(), 3);
        QCOMPARE(home.shownFrom()->notice(), text);
    }

    void aFreshReplyReplacesTheKeptRowsAndTheBarGoes()
    {
        fillHome(QStringLiteral("old"));
        restartOffline();
        HomeVC home;
        home.viewDidLoad();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"old1", "old2", "old3"}));
        QVERIFY(home.shownFrom()->stored());

        TestEnvironment::useService(m_peer->url(), 2000); // the service is back
        // Ten minutes on, so the refreshed page is kept at 09:36, the time the notice shows after
        // the next restart.
        m_clock.setNow(keptAt() + 600);
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("new"), 2)));
        home.headerRefresh();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"new1", "new2"}));
        QVERIFY(!home.shownFrom()->stored());
        QVERIFY(home.shownFrom()->notice().isEmpty());
        QVERIFY(m_peer->nothingMoreArrives());

        // What is kept now is the fresh page, stored at its own time.
        restartOffline();
        HomeVC again;
        again.viewDidLoad();
        QTRY_COMPARE(names(again.gameAry()), QStringList({"new1", "new2"}));
        QCOMPARE(again.shownFrom()->notice(), QStringLiteral("网络不可用，显示的是 09:36 的内容"));
    }

    // A detail page is read from two replies, kept at different times: its bar gives the
    // older, whichever part it is.
    void aPageFromTwoStoredRepliesGivesTheOlder_data()
    {
        QTest::addColumn<bool>("giftsNewer");
        QTest::newRow("gift packs kept later") << true;
        QTest::newRow("game kept later") << false;
    }

    void aPageFromTwoStoredRepliesGivesTheOlder()
    {
        QFETCH(bool, giftsNewer);
        // Every API but cardlist answers with the game, so the detail page gets its game from the
        // default reply.
        m_peer->setDefault(Response::ok(gameInfo()));
        m_peer->respond(QStringLiteral("cardlist"), Response::ok(gifts(QStringLiteral("新手卡"))));
        {
            GameDetailVC page;
            page.setProperty("gid", QStringLiteral("12"));
            page.viewDidLoad();
            // Both replies the page reads are now kept, at keptAt.
            QTRY_VERIFY(page.built()); // both kept at 09:26
        }
        // An hour on, one of the two is fetched again, so that part is stored an hour later than
        // the other.
        m_clock.setNow(keptAt() + 3600);
        m_peer->respond(QStringLiteral("cardlist"), Response::ok(gifts(QStringLiteral("新手卡"))));
        int answered = 0;
        const auto count = [&answered](const QJsonValue &) { ++answered; };
        if (giftsNewer)
            ServerController::getGiftList("2", "1007", "", 0, nullptr, count, {});
        else
            ServerController::getGameInfo("12", "", "2", nullptr, count, {});
        QTRY_COMPARE(answered, 1);

        restartOffline();
        m_clock.setNow(keptAt() + 7200);
        GameDetailVC page;
        page.setProperty("gid", QStringLiteral("12"));
        page.viewDidLoad();
        // After the restart the page is built from the store alone.
        QTRY_VERIFY(page.built());
        QCOMPARE(page.title(), QStringLiteral("星际"));
        QCOMPARE(page.giftAry()->count(), 1);
        // Whichever part was newer, the notice names 09:26, the older of 09:26 and 10:26.
        QCOMPARE(page.shownFrom()->notice(), KeptAtNotice);
    }

    // Each list shows its own bar while it shows a stored copy. When the service answers
    // anything again, every list showing a stored copy asks again by itself; a list whose
    // own request still fails keeps its bar, whatever other screens receive.
    void eachListKeepsItsBarUntilItsOwnFreshRowsCome()
    {
        fillHome(QStringLiteral("old"));
        fillOpenings(QStringLiteral("开服"));
        restartOffline();
        HomeVC home;
        home.viewDidLoad();
        OpenServerVC servers;
        servers.viewDidLoad();
        // Both screens show their stored copies before the service returns.
        QTRY_COMPARE(names(servers.serverAry()), QStringList({"开服1", "开服2"}));
        QTRY_COMPARE(names(home.gameAry()), QStringList({"old1", "old2", "old3"}));
        QCOMPARE(home.shownFrom()->notice(), KeptAtNotice);
        QCOMPARE(servers.shownFrom()->notice(), KeptAtNotice);
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);

        // The service is back, but the schedule's requests still break: the first it sends
        // again is left unanswered until its time-out.
        TestEnvironment::useService(m_peer->url(), 2000);
        // Anything unscripted is dropped. The schedule's request gets no answer and waits for its
        // time-out.
        m_peer->setDefault(Response::drop());
        m_peer->respond(QStringLiteral("kaifubiao"), Response::silent());
        m_peer->respond(QStringLiteral("getversion"), Response::ok(QJsonObject()));
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("new"), 2)));
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        bool versionRead = false;
        // This success is what sets the home list asking again, and it gets the fresh two rows.
        ServerController::getVersion(nullptr, [&versionRead](const QJsonValue &) { versionRead = true; }, {});
        QTRY_COMPARE(names(home.gameAry()), QStringList({"new1", "new2"}));
        // The peer has now seen two banner requests: the one from fillHome and the one sent again
        // with the list.
        QTRY_COMPARE(m_peer->apis().count(QStringLiteral("indexlunbo")), 2); // the banners with it
        QVERIFY(versionRead);
        QVERIFY(home.shownFrom()->notice().isEmpty());
        QTRY_VERIFY(m_peer->apis().contains(QStringLiteral("kaifubiao")));
        // The schedule's request has reached the peer but is unanswered, so its bar stays.
        QCOMPARE(servers.shownFrom()->notice(), KeptAtNotice); // its own request is still out
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        // Even after its time-out, the schedule keeps its stored rows and notice.
        QCOMPARE(names(servers.serverAry()), QStringList({"开服1", "开服2"}));
        QCOMPARE(servers.shownFrom()->notice(), KeptAtNotice);

        // The schedule comes through at last, on the next exchange that does.
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(games(QStringLiteral("今日"), 1)));
        m_peer->respond(QStringLiteral("getversion"), Response::ok(QJsonObject()));
        // The next successful exchange sets the schedule asking again, and this time it is
        // answered.
        ServerController::getVersion(nullptr, {}, {});
        QTRY_COMPARE(names(servers.serverAry()), QStringList({"今日1"}));
        QVERIFY(servers.shownFrom()->notice().isEmpty());
        QCOMPARE(names(home.gameAry()), QStringList({"new1", "new2"}));
    }

    // A pull-up under a stored first page asks for page 1 again, however often it fails, so
    // the first fresh page replaces the stored one and the next follows it without a gap.
    void pullingUpOfflineKeepsThePage()
    {
        fillHome(QStringLiteral("old"));
        restartOffline();
        HomeVC home;
        home.viewDidLoad();
        // The list shows the stored first page, so pull-ups must not advance.
        QTRY_VERIFY(home.shownFrom()->stored());
        QSignalSpy moved(&home, &HomeVC::pageChanged);
        // Two failed pull-ups both ask for page 1 again, so the page stays 1 and pageChanged never
        // fires.
        for (int pull = 0; pull < 2; ++pull) {
            home.footerRefresh();
            QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        }
        QCOMPARE(home.page(), 1);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(names(home.gameAry()), QStringList({"old1", "old2", "old3"}));

        TestEnvironment::useService(m_peer->url(), 2000);
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("p1-"), 2)));
        // With the service back, a pull-up still asks for page 1, whose fresh rows replace the
        // stored ones; the next pull-up appends page 2.
        home.footerRefresh();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"p1-1", "p1-2"}));
        QVERIFY(!home.shownFrom()->stored());
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("p2-"), 1)));
        home.footerRefresh();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"p1-1", "p1-2", "p2-1"}));
        QCOMPARE(home.page(), 2);
        QStringList pages;
        // The last two list requests asked for pages 1 then 2, so no page was skipped.
        for (const TestPeer::Request &request : std::as_const(m_peer->requests))
            if (request.api() == QStringLiteral("gamelist"))
                pages.append(request.value(QStringLiteral("page")));
        QCOMPARE(pages.mid(pages.size() - 2), QStringList({"1", "2"}));
    }

    // A new choice whose request fails with nothing stored for it shows the empty state of
    // that choice: no row of the old one stays to be tapped.
    void aNewChoiceWithNothingForItShowsNoOldRows_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("search: the other catalogue") << "search segment";
        QTest::newRow("search: a letter") << "search letter";
        QTest::newRow("search: the discount order") << "search order";
        QTest::newRow("schedule: the other day") << "schedule day";
        QTest::newRow("schedule: the other catalogue") << "schedule catalogue";
    }

    void aNewChoiceWithNothingForItShowsNoOldRows()
    {
        QFETCH(QString, choice);
        // Every API answers with three games, so whichever screen the row tests fills.
        m_peer->setDefault(Response::ok(games(QStringLiteral("手游"), 3)));
        SearchVC search;
        OpenServerVC servers;
        const bool searching = choice.startsWith(QStringLiteral("search"));
        RecordListModel *rows = searching ? search.gameAry() : servers.serverAry();
        if (searching)
            search.to_zx();
        else
            servers.viewDidLoad();
        QTRY_COMPARE(rows->count(), 3);
        QVERIFY(m_peer->nothingMoreArrives());

        // From here every request fails to connect, and nothing is stored for the new choice.
        TestEnvironment::useService(m_refusing.url(), 2000);
        QSignalSpy opened(&search, &SearchVC::pushH5GameDetail);
        QSignalSpy openedMobile(&search, &SearchVC::pushGameDetail);
        if (choice == QStringLiteral("search segment"))
            search.segmentClick(SearchVC::H5Games);
        else if (choice == QStringLiteral("search letter"))
            search.chooseWord(QStringLiteral("X"));
        else if (choice == QStringLiteral("search order"))
            search.discountTap(0);
        else if (choice == QStringLiteral("schedule day"))
            servers.to_tomorrow();
        else
            servers.to_h5();
        // Read again after the choice, so the check uses whatever model the screen then exposes.
        rows = searching ? search.gameAry() : servers.serverAry();
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        // The new choice shows nothing; no old row is left behind.
        QCOMPARE(rows->count(), 0);
        QVERIFY(!(searching ? search.shownFrom() : servers.shownFrom())->stored());
        // Tapping the first row then opens no detail page of either kind.
        search.rowTapped(0);
        QCOMPARE(opened.count() + openedMobile.count(), 0);
    }

    // Going back to a choice that has a stored copy shows that copy again, under its bar.
    void goingBackToAStoredChoiceShowsItsCopy()
    {
        m_peer->setDefault(Response::ok(games(QStringLiteral("手游"), 3)));
        SearchVC search;
        search.to_zx();
        QTRY_COMPARE(search.gameAry()->count(), 3);
        QVERIFY(m_peer->nothingMoreArrives());
        TestEnvironment::useService(m_refusing.url(), 2000);
        // The H5 segment has nothing stored, so it is empty.
        search.segmentClick(SearchVC::H5Games);
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QCOMPARE(search.gameAry()->count(), 0);
        // The mobile segment's copy, kept by to_zx, comes back under its notice.
        search.segmentClick(SearchVC::MobileGames);
        QTRY_COMPARE(names(search.gameAry()), QStringList({"手游1", "手游2", "手游3"}));
        QCOMPARE(search.shownFrom()->notice(), KeptAtNotice);
        QSignalSpy opened(&search, &SearchVC::pushGameDetail);
        search.rowTapped(1);
        QCOMPARE(opened.count(), 1);
        // The third argument of pushGameDetail is the tapped row's name, here the second stored
        // game.
        QCOMPARE(opened.at(0).at(2).toString(), QStringLiteral("手游2"));
    }

    // A day's schedule stands in only on the day it was kept: what was today's yesterday is
    // not today's, and nothing is shown rather than another day's openings.
    void aStoredScheduleIsShownOnlyOnItsOwnDay_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("unreachable"); // nothing stood in for the failed request
        // 09:26 plus 12 hours is 21:26 on the same day, so the kept schedule stands in. Plus 16
        // hours is 01:26 the next day, where nothing is shown and the screen is marked
        // unreachable, and a week later is the same.
        QTest::newRow("the same day") << keptAt() + 12 * 3600 << QStringList({"开服1", "开服2"}) << KeptAtNotice
                                      << false;
        QTest::newRow("the next day") << keptAt() + 16 * 3600 << QStringList() << QString() << true;
        QTest::newRow("a week later") << keptAt() + 7 * 24 * 3600 << QStringList() << QString() << true;
    }

    void aStoredScheduleIsShownOnlyOnItsOwnDay()
    {
        QFETCH(qint64, now);
        QFETCH(QStringList, shown);
        QFETCH(QString, notice);
        QFETCH(bool, unreachable);
        fillOpenings(QStringLiteral("开服"));
        restartOffline();
        m_clock.setNow(now);
        OpenServerVC servers;
        servers.viewDidLoad();
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QTRY_COMPARE(names(servers.serverAry()), shown);
        QCOMPARE(servers.shownFrom()->notice(), notice);
        QCOMPARE(servers.shownFrom()->unreachable(), unreachable);
    }

    // A screen whose request fails with nothing stored for it says that the service cannot
    // be reached, until the service answers again; then it asks again by itself. A refusal
    // is the service's own answer, told by its toast, and leaves no such page.
    void aScreenWithNothingStoredSaysTheServiceCannotBeReached_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("unreachable");
        // Each screen gets a row with nothing listening, which counts as unreachable, and a row
        // with a refusal, which does not. For home, a 503 and a non-JSON body also count as
        // unreachable.
        for (const char *screen : {"home", "openings", "search", "game detail", "H5 game detail"}) {
            QTest::addRow("%s, nothing listening", screen) << QString::fromLatin1(screen) << "nothing" << true;
            QTest::addRow("%s, a refusal", screen) << QString::fromLatin1(screen) << "refusal" << false;
        }
        QTest::newRow("home, 503") << "home"
                                   << "503" << true;
        QTest::newRow("home, not JSON") << "home"
                                        << "not JSON" << true;
    }

    void aScreenWithNothingStoredSaysTheServiceCannotBeReached()
    {
        QFETCH(QString, screen);
        QFETCH(QString, answer);
        QFETCH(bool, unreachable);
        if (answer == QLatin1String("nothing"))
            TestEnvironment::useService(m_refusing.url(), 2000);
        else if (answer == QLatin1String("refusal"))
            m_peer->setDefault(Response::refused(QStringLiteral("暂无数据")));
        else if (answer == QLatin1String("503"))
            m_peer->setDefault(Response::raw(503, "busy"));
        else
            m_peer->setDefault(Response::raw(200, "<html>", "text/html"));
        // Owns whichever screen is built, so it is destroyed at the end of the row.
        std::unique_ptr<QObject> owner;
        ShownFrom *shown = nullptr;
        if (screen == QLatin1String("home")) {
            auto *home = new HomeVC;
            owner.reset(home);
            shown = home->shownFrom();
            home->viewDidLoad();
        } else if (screen == QLatin1String("openings")) {
            auto *servers = new OpenServerVC;
            owner.reset(servers);
            shown = servers->shownFrom();
            servers->viewDidLoad();
        } else if (screen == QLatin1String("search")) {
            auto *search = new SearchVC;
            owner.reset(search);
            search->viewDidLoad();
            shown = search->shownFrom(); // the hot games' while they are shown
        } else {
            const bool h5 = screen.startsWith(QLatin1String("H5"));
            // The cast gives the conditional operator a common type.
            owner.reset(h5 ? static_cast<QObject *>(new H5GameDetailVC) : new GameDetailVC);
            owner->setProperty("gid", QStringLiteral("12"));
            // The detail screens are reached through properties and invokeMethod, not typed calls.
            shown = owner->property("shownFrom").value<ShownFrom *>();
            QMetaObject::invokeMethod(owner.get(), "viewDidLoad");
        }
        QVERIFY(shown);
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QCOMPARE(shown->unreachable(), unreachable);
        // Nothing stored stood in, so there is no stored flag and no notice.
        QVERIFY(!shown->stored());
        QVERIFY(shown->notice().isEmpty());
        // Refusals stop here; only unreachable screens go on to the recovery check.
        if (!unreachable)
            return;

        TestEnvironment::useService(m_peer->url(), 2000);
        m_peer->setDefault(Response::ok(games(QStringLiteral("游戏"), 2)));
        // A successful exchange makes the unreachable screen ask again. It is now answered with
        // two games, which clears the flag without a stored copy.
        ServerController::getVersion(nullptr, {}, {});
        QTRY_VERIFY(!shown->unreachable());
        QVERIFY(!shown->stored());
    }

    void aRefusedReplyIsNotKept()
    {
        fillHome(QStringLiteral("good"));
        // After the good list is kept, the next list reply is a refusal.
        m_peer->respond(QStringLiteral("gamelist"), Response::refused(QStringLiteral("维护中")));
        {
            HomeVC home;
            home.viewDidLoad();
            // Each HomeVC load asks for the banners, so a second banner request shows this load
            // has run.
            QTRY_COMPARE(m_peer->apis().count(QStringLiteral("indexlunbo")), 2);
            QVERIFY(m_peer->nothingMoreArrives());
        }
        restartOffline();
        HomeVC home;
        home.viewDidLoad();
        // After the restart the good rows come back, because the refusal did not replace the kept
        // reply.
        QTRY_COMPARE(names(home.gameAry()), QStringList({"good1", "good2", "good3"}));
    }

    // Every operation is answered once by the service, then asked again without it: only
    // the catalogue's first pages come back from the store; what needs the service fails.
    void onlyTheCatalogueFirstPagesAreAnsweredOffline_data()
    {
        using Call = std::function<void(SuccessBlock)>;
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("replayed");
        // Adds a row holding the call and whether it is expected to be answered from the store.
        const auto row = [](const char *name, bool replayed, Call call) { QTest::newRow(name) << call << replayed; };
        // The empty string passed for unused parameters.
        const QString e;
        // The first seven rows are first pages of the catalogue and are replayed. A second page,
        // searches, a claim, login, personal lists, download, version and share texts are not.
        row("home list", true,
            [e](SuccessBlock s) { ServerController::getGameList(e, e, "2", e, 1, "2", 1, nullptr, s, {}); });
        row("banners", true, [](SuccessBlock s) { ServerController::getImage("2", nullptr, s, {}); });
        row("game detail", true,
            [](SuccessBlock s) { ServerController::getGameInfo("7", "1007", "2", nullptr, s, {}); });
        row("hot games", true, [](SuccessBlock s) { ServerController::getHotGame("2", nullptr, s, {}); });
        row("gift list", true,
            [e](SuccessBlock s) { ServerController::getGiftList("2", "1007", e, 0, nullptr, s, {}); });
        row("schedule day", true, [](SuccessBlock s) { ServerController::getOpenServerList(2, 1, nullptr, s, {}); });
        row("genres", true, [](SuccessBlock s) { ServerController::getGenretypeList("2", nullptr, s, {}); });
        row("second page", false,
            [e](SuccessBlock s) { ServerController::getGameList(e, e, "2", e, 2, "2", 1, nullptr, s, {}); });
        row("search text", false,
            [e](SuccessBlock s) { ServerController::getGameList("仙", e, e, e, 1, "2", 1, nullptr, s, {}); });
        row("gift search", false,
            [e](SuccessBlock s) { ServerController::getGiftList("2", e, "仙", 1, nullptr, s, {}); });
        row("claim", false,
            [](SuccessBlock s) { ServerController::getGift("2", "demo", "T0K", "5", "1007", nullptr, s, {}); });
        row("login", false,
            [](SuccessBlock s) { ServerController::loginWithUsername("demo", "demo1234", nullptr, s, {}); });
        row("my gifts", false,
            [](SuccessBlock s) { ServerController::getMyGiftList("2", "demo", "T0K", nullptr, s, {}); });
        row("download", false, [](SuccessBlock s) { ServerController::downGame("2", "1007", "3", nullptr, s, {}); });
        row("version", false, [](SuccessBlock s) { ServerController::getVersion(nullptr, s, {}); });
        row("share texts", false, [](SuccessBlock s) { ServerController::getShare(nullptr, s, {}); });
    }

    void onlyTheCatalogueFirstPagesAreAnsweredOffline()
    {
        using Call = std::function<void(SuccessBlock)>;
        QFETCH(Call, call);
        QFETCH(bool, replayed);
        // A generic ok reply whose data carries a mark that can only have come from the peer.
        const QJsonObject answer{{"state", "ok"}, {"data", QJsonObject{{"mark", "from the service"}}}, {"msg", ""}};
        m_peer->setDefault(Response::json(answer));
        QList<QJsonValue> online;
        // The online call stores the reply if it is one that gets kept.
        call([&online](const QJsonValue &reply) { online.append(reply); });
        QTRY_COMPARE(online.size(), 1);

        restartOffline();
        ToastLog toasts;
        QList<QJsonValue> offline;
        call([&offline](const QJsonValue &reply) { offline.append(reply); });
        // Offline, each call brings the network toast once, whether it is replayed or not.
        QTRY_COMPARE(toasts.texts, QStringList({NetworkToast}));
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        // A replayed call gets exactly the stored answer; the others get no callback.
        QCOMPARE(offline, replayed ? QList<QJsonValue>({answer}) : QList<QJsonValue>());
        // The offline catalogue reports a stored copy shown only when it replayed one.
        QCOMPARE(m_env->context().offline().showingStored(), replayed);
    }

    void noTokenIsKept()
    {
        // Text distinctive enough that finding it in a file means it was written there.
        const QString token = QStringLiteral("T0KEN-5ecret-77");
        m_peer->setDefault(Response::ok(QJsonObject{{"list", QJsonArray()}}));
        int answered = 0;
        const auto count = [&answered](const QJsonValue &) { ++answered; };
        const QString e;
        ServerController::getMyGiftList("2", "demo", token, nullptr, count, {});
        ServerController::getGift("2", "demo", token, "5", "1007", nullptr, count, {});
        ServerController::changePassword("demo", "new-pass1", "old-pass1", token, nullptr, count, {});
        ServerController::submitSuggest("demo", token, "13800138000", "10001",
                                        "一二三四五六七八九十一二三四五六七八九十", nullptr, count, {});
        ServerController::getGameList(e, e, "2", e, 1, "2", 1, nullptr, count, {});
        // Five calls, all answered by the peer with the same empty-list reply.
        QTRY_COMPARE(answered, 5);
        // No file under the environment's home holds the token or the old password.
        QCOMPARE(TestEnvironment::filesContaining(m_env->home(), token), QStringList());
        QCOMPARE(TestEnvironment::filesContaining(m_env->home(), QStringLiteral("old-pass1")), QStringList());
        {
            DBHelper database;
            // Of these five replies, only the list's is kept.
            QCOMPARE(StoredReplies(database).count(), 1); // the list alone
        }
    }
};

// init runs before each test slot and cleanup after it, so every test starts with a fresh
// environment and peer.
QTEST_MAIN(OfflineTest)
#include "tst_offline.moc"
