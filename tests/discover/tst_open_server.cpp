// The server-opening schedule against the scripted peer: the request of each button, the
// rows of either catalogue and what a reply leaves, the time shown in two time zones, what a
// row opens, and its reminder bell.
#include "StoredRows.h"
#include "TestClock.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "discover/OpenServerVC.h"
#include "discover/OperServerCell.h"
#include "service/HTTP.h"
#include "store/DBHelper.h"
#include "store/GameModel.h"
#include "store/H5ServerModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <ctime>
#include <memory>

using Response = TestPeer::Response;

namespace {
constexpr qint64 Noon = 1717156800; // 2024-05-31 12:00 UTC

// Row i of a mobile reply: id i, gameid 1000+i, name prefix+i, begintime Noon+3600*i and serverid
// i+2, all as text; with prefix "手游", row 2 has gameid "1002" and name "手游2", which the row tap
// checks below expect.
QJsonArray mobileOpenings(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(i)},
                                {"gameid", QString::number(1000 + i)},
                                {"gamename", prefix + QString::number(i)},
                                {"gameicon", "http://127.0.0.1:1/i.png"},
                                {"begintime", QString::number(Noon + 3600 * i)},
                                {"serverid", QString::number(i + 2)}});
    return list;
}

// Row i of an H5 reply: id 50+i, gameid 3000+i, name "小游戏"+i, times Noon-60*i and serverid i; row
// 2 therefore carries id "52", and row 1 opened one minute before Noon.
QJsonArray h5Openings(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(50 + i)},
                                {"gameid", QString::number(3000 + i)},
                                {"game", QStringLiteral("小游戏%1").arg(i)},
                                {"pic", "http://127.0.0.1:1/p.png"},
                                {"times", QString::number(Noon - 60 * i)},
                                {"serverid", QString::number(i)}});
    return list;
}

// The exact query text the peer records, e.g. request(3, 1) gives
// "api=kaifubiao&plat_id=3&tgid=8999&type=1"; in these tests plat_id 2 is the mobile catalogue and
// 3 the H5 one, and type 1 is today and 2 tomorrow.
QString request(int platform, int type)
{
    return QStringLiteral("api=kaifubiao&plat_id=%1&tgid=8999&type=%2").arg(platform).arg(type);
}

// Names come from a cell fed the row's Qt::UserRole record, so the checks see what a row displays
// and not the raw reply fields.
QStringList shownNames(RecordListModel *rows)
{
    QStringList names;
    for (int i = 0; i < rows->count(); ++i) {
        OperServerCell cell;
        cell.show(rows->data(rows->index(i), Qt::UserRole));
        names.append(cell.name());
    }
    return names;
}

// Sets the process's time zone for local-time formatting, and puts the old one back.
class TimeZone
{
public:
    // Remembers both the old value and whether TZ existed, then calls tzset so the C library's
    // local-time conversion picks up the new zone at once.
    explicit TimeZone(const QByteArray &tz)
        : m_old(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~TimeZone()
    {
        // qgetenv gives an empty value both when TZ is unset and when it is set empty, so m_had
        // decides between restoring and unsetting.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        // Without a second tzset the process would keep formatting in the test's zone after the
        // variable is restored.
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};
} // namespace

// Each test gets its own environment and scripted peer from init(); the peer answers any request
// not scripted otherwise with two mobile rows, "手游1" and "手游2".
class OpenServerTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;

    // Runs the first load and waits for exactly one request and its two default rows, then clears
    // the log so request counts in the calling test start from zero.
    void load(OpenServerVC &vc)
    {
        vc.viewDidLoad();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QTRY_COMPARE(vc.serverAry()->count(), 2);
        QVERIFY(m_peer->nothingMoreArrives());
        m_peer->requests.clear();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        // The default reply must be in place before any view is built, because viewDidLoad sends
        // its request at once.
        m_peer->setDefault(Response::ok(mobileOpenings(QStringLiteral("手游"), 2)));
        DBHelper().inittables();
    }

    // Today's reply arriving after "明日开服" was tapped, or the mobile one after the switch to
    // H5, is dropped: the rows and what they open are the day and catalogue chosen last.
    void lateRepliesToAnotherDayOrCatalogueAreDropped()
    {
        OpenServerVC vc;
        load(vc);
        QSignalSpy detail(&vc, &OpenServerVC::pushGameDetail);
        QSignalSpy h5Detail(&vc, &OpenServerVC::pushH5GameDetail);
        // Today's reply is held back so that it arrives only after tomorrow's has been shown.
        m_peer->respond(QStringLiteral("kaifubiao"),
                        Response::ok(mobileOpenings(QStringLiteral("今日"), 3)).heldBack());
        vc.to_today();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(mobileOpenings(QStringLiteral("明日"), 1)));
        vc.to_tomorrow();
        QTRY_COMPARE(shownNames(vc.serverAry()), QStringList{"明日1"});
        m_peer->release();
        // A dropped reply changes nothing visible, so the test waits for the client to have no
        // request in flight before checking the rows still hold tomorrow's.
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0); // the held reply has been read
        QCOMPARE(shownNames(vc.serverAry()), QStringList{"明日1"});
        vc.rowTapped(0);
        // The mobile detail signal carries an empty first argument, then the gameid and the name;
        // "1001" is row 1 of the single-row tomorrow reply.
        QCOMPARE(detail.constFirst(), QVariantList({QString(), "1001", "明日1"}));

        m_peer->respond(QStringLiteral("kaifubiao"),
                        Response::ok(mobileOpenings(QStringLiteral("手游"), 3)).heldBack());
        vc.headerRefresh();
        // Three because the log now also holds the two day requests above.
        QTRY_COMPARE(m_peer->requests.size(), 3);
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(h5Openings(1)));
        vc.to_h5();
        // One H5 row against three held-back mobile rows, so the count tells the catalogues apart.
        QTRY_COMPARE(vc.serverAry()->count(), 1);
        m_peer->release();
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0);
        QCOMPARE(vc.serverAry()->count(), 1);
        vc.rowTapped(0);
        // The H5 detail signal orders its arguments differently: name, an empty value, then the
        // gameid.
        QCOMPARE(h5Detail.constFirst(), QVariantList({"小游戏1", QString(), "3001"}));
    }

    // Each row lists the taps, every request text they send in order, and the plat_id and type
    // left afterwards; switching catalogue sends type 1 whatever day was shown, and both pulls
    // repeat the current day.
    void buttonsSendTheirRequest_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("type");
        QTest::newRow("tomorrow") << QStringList{"tomorrow"} << QStringList{request(2, 2)} << 2 << 2;
        QTest::newRow("H5 while tomorrow returns to today")
            << QStringList{"tomorrow", "h5"} << QStringList{request(2, 2), request(3, 1)} << 3 << 1;
        QTest::newRow("H5 tomorrow, then 手游") << QStringList{"h5", "tomorrow", "sy"}
                                                << QStringList{request(3, 1), request(3, 2), request(2, 1)} << 2 << 1;
        QTest::newRow("today again") << QStringList{"tomorrow", "today"} << QStringList{request(2, 2), request(2, 1)}
                                     << 2 << 1;
        QTest::newRow("pulls ask for the day shown")
            << QStringList{"tomorrow", "refresh", "more"} << QStringList{request(2, 2), request(2, 2), request(2, 2)}
            << 2 << 2;
    }

    void buttonsSendTheirRequest()
    {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, sent);
        QFETCH(int, platform);
        QFETCH(int, type);
        OpenServerVC vc;
        // The first load always asks for the mobile catalogue's today list, request(2, 1).
        vc.viewDidLoad();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QCOMPARE(m_peer->requests.at(0).paramText(), request(2, 1));
        m_peer->requests.clear();
        // Each tap must add exactly one request before the next is made, so a tap that sent two or
        // none fails at its own step; any name not matched above is treated as "more".
        for (qsizetype i = 0; i < taps.size(); ++i) {
            const QString &tap = taps.at(i);
            if (tap == QLatin1String("tomorrow"))
                vc.to_tomorrow();
            else if (tap == QLatin1String("today"))
                vc.to_today();
            else if (tap == QLatin1String("h5"))
                vc.to_h5();
            else if (tap == QLatin1String("sy"))
                vc.to_sy();
            else if (tap == QLatin1String("refresh"))
                vc.headerRefresh();
            else
                vc.footerRefresh();
            QTRY_COMPARE(m_peer->requests.size(), i + 1);
        }
        QVERIFY(m_peer->nothingMoreArrives());
        QStringList texts;
        for (const TestPeer::Request &r : std::as_const(m_peer->requests))
            texts.append(r.paramText());
        QCOMPARE(texts, sent);
        QCOMPARE(vc.plat_id(), platform);
        QCOMPARE(vc.type(), type);
        // The page stays 1 even after footerRefresh, since "more" reloads the whole day.
        QCOMPARE(vc.page(), 1);
    }

    void repliesFillKeepOrReplaceTheRows()
    {
        ToastLog shown;
        OpenServerVC vc;
        load(vc);
        QCOMPARE(shownNames(vc.serverAry()), QStringList({"手游1", "手游2"}));

        // A reply whose data is null.
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(QJsonValue()));
        vc.headerRefresh();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(vc.serverAry()->count(), 2); // null data keeps the rows, quietly
        QCOMPARE(shown.texts, QStringList());

        // A refused reply shows its message as a toast and leaves the rows as they were.
        m_peer->respond(QStringLiteral("kaifubiao"), Response::refused(QStringLiteral("日期参数错误")));
        vc.headerRefresh();
        QTRY_COMPARE(shown.texts, QStringList{"日期参数错误"});
        QCOMPARE(vc.serverAry()->count(), 2);

        // Another day's null data leaves that day empty: today's rows never stand under it.
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(QJsonValue()));
        vc.to_tomorrow();
        // The rows are cleared as soon as the day changes, before any reply arrives, which is why
        // this check does not wait.
        QCOMPARE(vc.serverAry()->count(), 0);
        QTRY_COMPARE(m_peer->requests.size(), 3);
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(vc.serverAry()->count(), 0);

        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(mobileOpenings(QStringLiteral("明日"), 3)));
        vc.footerRefresh(); // the whole day again, never twice
        QTRY_COMPARE(shownNames(vc.serverAry()), QStringList({"明日1", "明日2", "明日3"}));

        // Held back so that the check below sees the emptied list before the H5 rows arrive.
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(h5Openings(2)).heldBack());
        vc.to_h5();
        QCOMPARE(vc.serverAry()->count(), 0); // no mobile row stands under "H5dov"
        QTRY_COMPARE(m_peer->requests.size(), 5);
        m_peer->release();
        QTRY_COMPARE(shownNames(vc.serverAry()), QStringList({"小游戏1", "小游戏2"}));
        // gid is taken from the row's "id", not its gameid: "52" is 50+2 from h5Openings, where
        // the gameid would be "3002".
        QCOMPARE(vc.serverAry()->at<H5ServerModel>(1).gid, QStringLiteral("52"));
    }

    // "CST-8" is POSIX TZ syntax for eight hours east of UTC, since POSIX writes the offset with
    // the opposite sign; second 0 then reads 08:00:00.
    void rowsShowTimeOfDayAndServer_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("time");
        QTest::newRow("UTC+8") << QByteArray("CST-8") << "08:00:00";
        QTest::newRow("UTC") << QByteArray("UTC0") << "00:00:00";
    }

    void rowsShowTimeOfDayAndServer()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, time);
        const TimeZone zone(tz);
        OperServerCell cell;
        // A cell with no record shows no server text.
        QVERIFY(!cell.hasRecord());
        QCOMPARE(cell.serverText(), QString());
        // The mobile model takes begintime; the time shows only the time of day in local time, and
        // the server text is the serverid followed by "服".
        cell.setCellData(GameModel::modelWithDict({{"gamename", "星海远征"}, {"begintime", "0"}, {"serverid", "3"}}));
        QCOMPARE(cell.timeText(), time);
        QCOMPARE(cell.serverText(), QStringLiteral("3服"));
        QCOMPARE(cell.name(), QStringLiteral("星海远征"));
        cell.setCellData1(
            H5ServerModel::modelWithDict({{"game", "泡泡龙"}, {"times", "86399"}, {"serverid", "12"}, {"pic", "p"}}));
        // 86399 is one second before the first day ends: 23:59:59 in UTC, and 07:59:59 of the next
        // day in UTC+8, of which only the time of day is shown.
        QCOMPARE(cell.timeText(), tz == "UTC0" ? QStringLiteral("23:59:59") : QStringLiteral("07:59:59"));
        QCOMPARE(cell.serverText(), QStringLiteral("12服"));
        QCOMPARE(cell.icon(), QStringLiteral("p"));
    }

    // Times come as text; they are read like every other number in a reply (leading digits,
    // held to the int range), and the bell names the same second the row shows.
    void openingTimeIsReadLikeOtherNumbers_data()
    {
        QTest::addColumn<QString>("begintime");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("seconds");
        // Noon+3600, which is 13:00 UTC and so 21:00:00 in UTC+8.
        QTest::newRow("whole seconds") << "1717160400"
                                       << "21:00:00"
                                       << "1717160400";
        // Reading stops at the dot, so the fraction is dropped.
        QTest::newRow("with a fraction") << "1717160400.0"
                                         << "21:00:00"
                                         << "1717160400";
        // Leading blanks are skipped and the trailing letter ends the number.
        QTest::newRow("blanks before, a letter after") << "  1717160400x"
                                                       << "21:00:00"
                                                       << "1717160400";
        // 2100-01-01: past what an int holds, so it stops at its largest value.
        QTest::newRow("past 2^31") << "4102444800"
                                   << "11:14:07"
                                   << "2147483647";
        // Empty text reads as 0, so the row shows second 0 in UTC+8.
        QTest::newRow("empty") << ""
                               << "08:00:00"
                               << "0";
    }

    void openingTimeIsReadLikeOtherNumbers()
    {
        QFETCH(QString, begintime);
        QFETCH(QString, time);
        QFETCH(QString, seconds);
        const TimeZone zone("CST-8");

        const GameModel mobile = GameModel::modelWithDict(
            {{"gameid", "1001"}, {"gamename", "星海远征"}, {"begintime", begintime}, {"serverid", "3"}});
        OperServerCell cell;
        cell.setCellData(mobile);
        QCOMPARE(cell.timeText(), time);
        // Mobile keys are "2:gameid:serverid:seconds" and H5 keys start with 3, so the same game
        // and server in the two catalogues never share a key.
        QCOMPARE(OperServerCell::openingOf(mobile).key, QStringLiteral("2:1001:3:") + seconds);
        QCOMPARE(OperServerCell::openingOf(mobile).time, seconds.toLongLong());

        const H5ServerModel h5 = H5ServerModel::modelWithDict(
            {{"gameid", "3001"}, {"game", "泡泡龙"}, {"times", begintime}, {"serverid", "12"}});
        cell.setCellData1(h5);
        QCOMPARE(cell.timeText(), time);
        QCOMPARE(OperServerCell::openingOf(h5).key, QStringLiteral("3:3001:12:") + seconds);
    }

    void rowsOpenTheirGame()
    {
        OpenServerVC vc;
        load(vc);
        QSignalSpy detail(&vc, &OpenServerVC::pushGameDetail);
        QSignalSpy h5Detail(&vc, &OpenServerVC::pushH5GameDetail);
        // Row index 1 is the second default row: gameid "1002", name "手游2".
        vc.rowTapped(1);
        QCOMPARE(detail.constFirst(), QVariantList({QString(), "1002", "手游2"}));
        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(h5Openings(2)));
        vc.to_h5();
        QTRY_COMPARE(vc.serverAry()->count(), 2);
        vc.rowTapped(0);
        QCOMPARE(h5Detail.constFirst(), QVariantList({"小游戏1", QString(), "3001"}));
        // Only two H5 rows are shown, so index 2 and -1 are out of range and neither may emit a
        // signal.
        vc.rowTapped(2);
        vc.rowTapped(-1);
        QCOMPARE(detail.size() + h5Detail.size(), 2);
    }

    void bellsSetAndClearReminders()
    {
        ToastLog shown;
        // With the clock at Noon the two default mobile rows are still to come, while every H5 row
        // has already opened.
        TestClock clock(Noon);
        OpeningReminders reminders(&clock);
        OpenServerVC vc;
        // The reminders are handed over before load, so the first rows' bells already use them.
        vc.setReminders(&reminders);
        QSignalSpy changed(&vc, &OpenServerVC::remindersChanged);
        load(vc);
        QVERIFY(!vc.hasReminder(0));
        vc.bellTapped(0);
        QVERIFY(vc.hasReminder(0));
        QVERIFY(!vc.hasReminder(1));
        // One remindersChanged per bell tap that changed a reminder.
        QCOMPARE(changed.size(), 1);
        vc.bellTapped(1);
        vc.bellTapped(0);
        QVERIFY(!vc.hasReminder(0));
        QVERIFY(vc.hasReminder(1));
        // Toasts in tap order: set row 0, set row 1, then the second tap on row 0 cancels it.
        QCOMPARE(shown.texts, QStringList({"已设置开服提醒", "已设置开服提醒", "已取消开服提醒"}));
        // Read from the stored table, so this checks what persists and not just the view's state.
        const QList<StoredReminder> stored = storedReminders();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).gamename, QStringLiteral("手游2"));

        m_peer->respond(QStringLiteral("kaifubiao"), Response::ok(h5Openings(1)));
        vc.to_h5();
        QTRY_COMPARE(vc.serverAry()->count(), 1);
        // H5 row 1 opened at Noon-60; the tap is refused with a toast and neither the bell nor the
        // stored reminders change.
        vc.bellTapped(0); // opened a minute ago
        QVERIFY(!vc.hasReminder(0));
        QCOMPARE(shown.texts.constLast(), QStringLiteral("该服已开服"));
        QCOMPARE(storedReminders().size(), 1);
    }
};

QTEST_MAIN(OpenServerTest)
#include "tst_open_server.moc"
