// Opening reminders on a clock the test moves: they fire when their time comes, with a toast
// and a desktop notification where the session bus offers the service, survive a restart,
// and are dropped when their time passed while the app was closed. Runs in a private D-Bus
// session, where the test itself plays the notification service when a case wants one.
#include "StoredRows.h"
#include "TestClock.h"
#include "TestEnvironment.h"
#include "ToastLog.h"
#include "app/platform/OpeningReminders.h"
#include "store/DBHelper.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
constexpr qint64 Noon = 1717156800; // 2024-05-31 12:00 UTC
// Bus name and object path of the freedesktop notification service, under which the test can
// register itself.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");

// Fixed platform 2 and gameid "1001", so openings made here differ only in server and time.
OpeningReminders::Opening opening(const QString &gamename, const QString &serverid, qint64 time)
{
    return OpeningReminders::Opening::of(2, QStringLiteral("1001"), gamename, serverid, time);
}
} // namespace

// Lets Opening travel through QVariant, which QTest::addColumn and QFETCH need.
Q_DECLARE_METATYPE(OpeningReminders::Opening)

// The desktop's notification service, as far as the reminders use it.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One entry per notification received, summary and body joined by '|'.
    QStringList received; // "summary|body"

public Q_SLOTS:
    // Matches the service's Notify call, which ExportAllSlots puts on the bus; the count returned
    // is the id, 1 for the first notification, so no id is ever 0.
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName)
        Q_UNUSED(replacesId)
        Q_UNUSED(icon)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        Q_UNUSED(timeout)
        received.append(summary + QLatin1Char('|') + body);
        return uint(received.size());
    }
};

class RemindersTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        DBHelper().inittables();
    }

    void firesWhenItsTimeComesWithANotification()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Fails with a message when no session bus exists rather than skipping the desktop check.
        QVERIFY2(bus.isConnected(), "runs in a D-Bus session");
        NotificationService desktop;
        // The object is registered before the name, so a client finding the service also finds the
        // object at Path.
        QVERIFY(bus.registerObject(Path, &desktop, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(Service));

        ToastLog shown;
        TestClock clock(Noon);
        OpeningReminders reminders(&clock);
        reminders.start();
        const auto star = opening(QStringLiteral("星海远征"), QStringLiteral("3"), Noon + 600);
        const auto later = opening(QStringLiteral("泡泡龙"), QStringLiteral("8"), Noon + 7200);
        reminders.toggle(star);
        reminders.toggle(later);
        // Made after the toggles, so it counts only changes from firing.
        QSignalSpy changed(&reminders, &OpeningReminders::changed);

        // One second early nothing fires.
        clock.setNow(Noon + 599);
        QCOMPARE(changed.size(), 0);
        clock.setNow(Noon + 600);
        QCOMPARE(shown.texts.constLast(), QStringLiteral("《星海远征》3服 已开服"));
        QVERIFY(!reminders.isSet(star.key));
        QVERIFY(reminders.isSet(later.key));
        QCOMPARE(changed.size(), 1);
        // The notification travels over the bus asynchronously, so it is awaited rather than read
        // at once.
        QTRY_COMPARE(desktop.received, QStringList{"开服提醒|《星海远征》3服 已开服"});

        clock.setNow(Noon + 9000); // fired once, and the later one in its turn
        // The first two toasts confirm the two reminders were set; after them the first opening is
        // not announced again, and the later one fires once its time has passed.
        QCOMPARE(shown.texts.mid(2), QStringList({"《星海远征》3服 已开服", "《泡泡龙》8服 已开服"}));
        QTRY_COMPARE(desktop.received.size(), 2);
        // Fired reminders are removed from the store.
        QCOMPARE(storedReminders().size(), 0);

        // Unregistered so that the next case finds no notification service on the bus.
        bus.unregisterService(Service);
        bus.unregisterObject(Path);
    }

    void withoutTheServiceOnlyTheToast()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Relies on the previous case having unregistered the name.
        QVERIFY(!bus.interface()->isServiceRegistered(Service).value());
        ToastLog shown;
        TestClock clock(Noon);
        OpeningReminders reminders(&clock);
        // No start() call here; a toggled reminder still fires when the clock moves past it.
        reminders.toggle(opening(QStringLiteral("星海远征"), QStringLiteral("3"), Noon + 60));
        // One second past the opening still fires it, once, with the toast only.
        clock.setNow(Noon + 61);
        QCOMPARE(shown.texts, QStringList({"已设置开服提醒", "《星海远征》3服 已开服"}));
        QCOMPARE(storedReminders().size(), 0);
    }

    // No clock moved by hand: the timer the reminders set fires when the time comes.
    void theirOwnTimerFiresThem()
    {
        ToastLog shown;
        OpeningReminders reminders(Clock::system());
        const auto soon
            = opening(QStringLiteral("星海远征"), QStringLiteral("3"), Clock::system()->currentSecsSinceEpoch() + 1);
        reminders.toggle(soon);
        QCOMPARE(shown.texts, QStringList{"已设置开服提醒"});
        // Allowed up to ten seconds for the timer.
        QTRY_COMPARE_WITH_TIMEOUT(shown.texts, QStringList({"已设置开服提醒", "《星海远征》3服 已开服"}), 10000);
        QVERIFY(!reminders.isSet(soon.key));
        QCOMPARE(storedReminders().size(), 0);
    }

    void surviveARestartAndFireThen()
    {
        const auto star = opening(QStringLiteral("星海远征"), QStringLiteral("3"), Noon + 3600);
        {
            TestClock clock(Noon);
            OpeningReminders reminders(&clock);
            reminders.start();
            reminders.toggle(star);
        }
        ToastLog shown;
        // Half an hour before the opening, so it is still due.
        TestClock clock(Noon + 1800);
        OpeningReminders again(&clock);
        again.start();
        QVERIFY(again.isSet(star.key));
        // Loading a pending reminder shows no toast.
        QCOMPARE(shown.texts, QStringList());
        clock.setNow(Noon + 3600);
        QCOMPARE(shown.texts, QStringList{"《星海远征》3服 已开服"});
        QVERIFY(!again.isSet(star.key));
    }

    void passedWhileClosedAreDroppedQuietly()
    {
        const auto early = opening(QStringLiteral("星海远征"), QStringLiteral("3"), Noon + 60);
        const auto late = opening(QStringLiteral("泡泡龙"), QStringLiteral("4"), Noon + 7200);
        {
            TestClock clock(Noon);
            OpeningReminders reminders(&clock);
            reminders.toggle(early);
            reminders.toggle(late);
        }
        ToastLog shown;
        // An hour in, "early" at Noon+60 has passed while "late" at Noon+7200 has not.
        TestClock clock(Noon + 3600);
        OpeningReminders again(&clock);
        again.start();
        QVERIFY(!again.isSet(early.key));
        QVERIFY(again.isSet(late.key));
        // The passed reminder is dropped without a toast, and only the later one remains stored.
        QCOMPARE(shown.texts, QStringList());
        const QList<StoredReminder> stored = storedReminders();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).key, late.key);
    }

    // Each row differs from the base opening in exactly one of catalogue, gameid, serverid or
    // time.
    void openingsAreNamedByCatalogueGameServerAndTime_data()
    {
        QTest::addColumn<OpeningReminders::Opening>("other");
        QTest::newRow("catalogue") << OpeningReminders::Opening::of(3, "1001", "星海远征", "3", Noon);
        QTest::newRow("game") << OpeningReminders::Opening::of(2, "1002", "星海远征", "3", Noon);
        QTest::newRow("server") << OpeningReminders::Opening::of(2, "1001", "星海远征", "4", Noon);
        QTest::newRow("time") << OpeningReminders::Opening::of(2, "1001", "星海远征", "3", Noon + 1);
    }

    void openingsAreNamedByCatalogueGameServerAndTime()
    {
        QFETCH(OpeningReminders::Opening, other);
        const auto one = OpeningReminders::Opening::of(2, "1001", "星海远征", "3", Noon);
        // The game name is left out of the key, so renaming a game does not change its reminder.
        QCOMPARE(one.key, OpeningReminders::Opening::of(2, "1001", "另一个名字", "3", Noon).key);
        QVERIFY(one.key != other.key);
    }
};

QTEST_MAIN(RemindersTest)
#include "tst_reminders.moc"
