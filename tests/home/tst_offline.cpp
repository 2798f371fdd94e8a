// The catalogue as last seen: replies filled from the scripted peer are shown again after a
// restart without the service, under the thin bar, until a fresh reply replaces them; and
// nothing that needs the service is answered from the store.
#include "GameNames.h"
#include "RefusingPort.h"
#include "TestClock.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/OfflineNotice.h"
#include "app/platform/OfflineCatalogue.h"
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
QJsonArray games(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", i}, {"gameid", 1000 + i}, {"gamename", prefix + QString::number(i)}});
    return list;
}

const QJsonArray Banners{QJsonObject{{"pic", "http://h/b1.png"}, {"url", "11"}}};

// 2026-03-14 09:26 local time, the moment the replies are kept.
qint64 keptAt()
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26)).toSecsSinceEpoch();
}

const QString NetworkToast = QString::fromUtf8(HTTP::NetworkToast);
} // namespace

class OfflineTest : public QObject
{
    Q_OBJECT
    TestClock m_clock{keptAt()};
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;
    RefusingPort m_refusing;

    // The home tab loaded against the peer: its list and banners kept.
    void fillHome(const QString &prefix)
    {
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(prefix, 3)));
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        HomeVC home;
        home.viewDidLoad();
        QTRY_COMPARE(home.imgAry().size(), 1);
        QVERIFY(m_peer->nothingMoreArrives());
    }

    // The app started again, with the service gone.
    void restartOffline()
    {
        m_env->restart({.clock = &m_clock});
        TestEnvironment::useService(m_refusing.url(), 2000);
    }

private Q_SLOTS:
    void init()
    {
        m_clock.setNow(keptAt());
        m_env = std::make_unique<TestEnvironment>(AppContext::Options{.clock = &m_clock});
        m_peer = std::make_unique<TestPeer>();
        QVERIFY(m_peer->listen());
        QVERIFY(m_refusing.isValid());
        TestEnvironment::useService(m_peer->url(), 2000);
        m_peer->setDefault(Response::ok(QJsonArray()));
        DBHelper database;
        database.inittables();
    }

    void cleanup()
    {
        m_peer.reset();
        m_env.reset();
    }

    void restartedWithoutServiceShowsTheKeptRowsUnderTheBar()
    {
        fillHome(QStringLiteral("手游"));
        restartOffline();
        m_clock.setNow(keptAt() + 3600); // the same day, an hour later
        ToastLog toasts;
        OfflineNotice notice;
        QCOMPARE(notice.shown(), false);

        HomeVC home;
        home.viewDidLoad();
        QTRY_COMPARE(home.imgAry().size(), 1);
        QCOMPARE(names(home.gameAry()), QStringList({"手游1", "手游2", "手游3"}));
        QCOMPARE(home.bannerPictures(), QStringList({"http://h/b1.png"}));
        QVERIFY(notice.shown());
        QCOMPARE(notice.text(), QStringLiteral("网络不可用，显示的是 09:26 的内容"));
        // The list and the banners both failed, and their toast came once; the version
        // check, which keeps nothing, failed with its own.
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QCOMPARE(toasts.texts, QStringList({NetworkToast, NetworkToast}));

        // While the kept rows stand in, reloading them brings no toast again; what needs the
        // service still says it failed.
        home.headerRefresh();
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QCOMPARE(toasts.texts.size(), 2);
        bool loggedIn = false;
        ServerController::loginWithUsername("demo", "demo1234", nullptr,
                                            [&loggedIn](const QJsonValue &) { loggedIn = true; }, {});
        QTRY_COMPARE(toasts.texts.size(), 3);
        QVERIFY(!loggedIn);
        QCOMPARE(names(home.gameAry()), QStringList({"手游1", "手游2", "手游3"}));
    }

    void theBarNamesTheDayWhenItIsNotToday_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("text");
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
        QTRY_COMPARE(home.gameAry()->count(), 3);
        QCOMPARE(m_env->context().offline().notice(), text);
    }

    void aFreshReplyReplacesTheKeptRowsAndTheBarGoes()
    {
        fillHome(QStringLiteral("old"));
        restartOffline();
        OfflineNotice notice;
        HomeVC home;
        home.viewDidLoad();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"old1", "old2", "old3"}));
        QVERIFY(notice.shown());

        TestEnvironment::useService(m_peer->url(), 2000); // the service is back
        m_clock.setNow(keptAt() + 600);
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("new"), 2)));
        home.headerRefresh();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"new1", "new2"}));
        QVERIFY(!notice.shown());
        QVERIFY(notice.text().isEmpty());
        QVERIFY(m_peer->nothingMoreArrives());

        // What is kept now is the fresh page, stored at its own time.
        restartOffline();
        HomeVC again;
        again.viewDidLoad();
        QTRY_COMPARE(names(again.gameAry()), QStringList({"new1", "new2"}));
        QCOMPARE(m_env->context().offline().notice(), QStringLiteral("网络不可用，显示的是 09:36 的内容"));
    }

    // Replies kept at different times may stand in together: the bar gives the oldest.
    void theBarTellsTheOldestOfWhatIsShown()
    {
        int answered = 0;
        const auto count = [&answered](const QJsonValue &) { ++answered; };
        ServerController::getImage("2", nullptr, count, {}); // kept at 09:26
        QTRY_COMPARE(answered, 1);
        m_clock.setNow(keptAt() + 3600);
        ServerController::getHotGame("2", nullptr, count, {}); // kept at 10:26
        QTRY_COMPARE(answered, 2);

        restartOffline();
        const OfflineCatalogue &offline = m_env->context().offline();
        ServerController::getHotGame("2", nullptr, count, {});
        QTRY_COMPARE(answered, 3);
        QCOMPARE(offline.notice(), QStringLiteral("网络不可用，显示的是 10:26 的内容"));
        ServerController::getImage("2", nullptr, count, {});
        QTRY_COMPARE(answered, 4);
        QCOMPARE(offline.notice(), QStringLiteral("网络不可用，显示的是 09:26 的内容"));
        ServerController::getHotGame("2", nullptr, count, {});
        QTRY_COMPARE(answered, 5);
        QCOMPARE(offline.notice(), QStringLiteral("网络不可用，显示的是 09:26 的内容"));
    }

    void aRefusedReplyIsNotKept()
    {
        fillHome(QStringLiteral("good"));
        m_peer->respond(QStringLiteral("gamelist"), Response::refused(QStringLiteral("维护中")));
        {
            HomeVC home;
            home.viewDidLoad();
            QTRY_COMPARE(m_peer->apis().count(QStringLiteral("indexlunbo")), 2);
            QVERIFY(m_peer->nothingMoreArrives());
        }
        restartOffline();
        HomeVC home;
        home.viewDidLoad();
        QTRY_COMPARE(names(home.gameAry()), QStringList({"good1", "good2", "good3"}));
    }

    // Every operation is answered once by the service, then asked again without it: only
    // the catalogue's first pages come back from the store; what needs the service fails.
    void onlyTheCatalogueFirstPagesAreAnsweredOffline_data()
    {
        using Call = std::function<void(SuccessBlock)>;
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("replayed");
        const auto row = [](const char *name, bool replayed, Call call) { QTest::newRow(name) << call << replayed; };
        const QString e;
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
        const QJsonObject answer{{"state", "ok"}, {"data", QJsonObject{{"mark", "from the service"}}}, {"msg", ""}};
        m_peer->setDefault(Response::json(answer));
        QList<QJsonValue> online;
        call([&online](const QJsonValue &reply) { online.append(reply); });
        QTRY_COMPARE(online.size(), 1);

        restartOffline();
        ToastLog toasts;
        QList<QJsonValue> offline;
        call([&offline](const QJsonValue &reply) { offline.append(reply); });
        QTRY_COMPARE(toasts.texts, QStringList({NetworkToast}));
        QTRY_COMPARE(m_env->context().activity().inFlight(), 0);
        QCOMPARE(offline, replayed ? QList<QJsonValue>({answer}) : QList<QJsonValue>());
        QCOMPARE(m_env->context().offline().showingStored(), replayed);
    }

    void noTokenIsKept()
    {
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
        QTRY_COMPARE(answered, 5);
        QCOMPARE(TestEnvironment::filesContaining(m_env->home(), token), QStringList());
        QCOMPARE(TestEnvironment::filesContaining(m_env->home(), QStringLiteral("old-pass1")), QStringList());
        {
            DBHelper database;
            QCOMPARE(StoredReplies(database).count(), 1); // the list alone
        }
    }
};

QTEST_MAIN(OfflineTest)
#include "tst_offline.moc"
