// Start-up order, the first-start guide, the tabs' navigation stacks, and how screens open
// others through the navigator.
#include "HeldCredentialStore.h"
#include "Launched.h"
#include "QmlScene.h"
#include "RecordingSocialBackend.h"
#include "RefusingPort.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/Navigator.h"
#include "app/shell/AppLaunch.h"
#include "app/shell/FirstVC.h"
#include "main/AppWindow.h"
#include "main/ProgramPlugins.h"
#include "service/AppConfig.h"
#include "store/AppSettings.h"
#include "store/DBHelper.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"
#include "store/UserSecrets.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>

namespace {
// These are the step names a start records when it goes straight to the tabs. A start that shows
// the guide has "guide" in place of "tabs" at index 2.
const QStringList TabSteps{"restore", "window", "tabs", "session", "wechat", "show"};

} // namespace

// Counts how often the launch guide's pages move after a movement has ended.
class SettlingWatch : public QObject
{
    Q_OBJECT

public:
    // This counts every contentX change after the first movementEnded. m_ended is never reset, so
    // later movements add to the same count.
    int stepsAfterEnd = 0;

public Q_SLOTS:
    void ended() { m_ended = true; }
    void moved()
    {
        if (m_ended)
            ++stepsAfterEnd;
    }

private:
    bool m_ended = false;
};

// m_env is rebuilt in init(), so each test function gets fresh settings, database and context.
class StartupTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;

    // A peer that accepts every request, without data, for tests about the tabs alone; the
    // next start opens the tabs.
    static std::unique_ptr<TestPeer> acceptingPeerForTheTabs()
    {
        // Marking the app as opened makes the next launch skip the guide.
        AppSettings::markOpened();
        auto peer = TestPeer::startServing();
        // startServing can fail and return null; callers check that with QVERIFY. Every request
        // not given its own response is answered ok with a null value.
        if (peer)
            peer->setDefault(TestPeer::Response::ok(QJsonValue()));
        return peer;
    }

private Q_SLOTS:
    void init()
    {
        // Fresh settings, database and context each time.
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        // The settings file's place is fixed for the process: forget the key instead.
        QSettings(AppSettings::fileName(), QSettings::IniFormat).remove(QStringLiteral("isFirstOpen"));
    }

    void firstStartShowsTheGuideOnce_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("guide");
        // Only the exact string "NO" skips the guide. An absent key, "YES" and even lower-case
        // "no" all show it, so the comparison is case-sensitive.
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("YES") << QVariant(QStringLiteral("YES")) << true;
        QTest::newRow("lower-case no") << QVariant(QStringLiteral("no")) << true;
        QTest::newRow("NO") << QVariant(QStringLiteral("NO")) << false;
    }

    void firstStartShowsTheGuideOnce()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, guide);
        if (stored.isValid())
            AppSettings::setValue(QStringLiteral("isFirstOpen"), stored);
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        // Step 2 records which screen the start chose. mainView exists only when the tabs were
        // built instead of the guide.
        QCOMPARE(app.launch->steps().value(2), guide ? QStringLiteral("guide") : QStringLiteral("tabs"));
        QCOMPARE(app.window()->property("showGuide").toBool(), guide);
        QCOMPARE(app.mainView() != nullptr, !guide);
        // Written before the guide is left, so a second start always opens the tabs.
        QCOMPARE(AppSettings::value(QStringLiteral("isFirstOpen")).toString(), QStringLiteral("NO"));
        Launched second(m_env->context());
        QVERIFY(second.launch->run());
        QCOMPARE(second.launch->steps(), TabSteps);
    }

    void rememberedUserIsLoggedInAgainBeforeTheWindowShows()
    {
        TestPeer peer;
        QVERIFY(peer.listen());
        TestEnvironment::useService(peer.url(), 5000);
        AppSettings::markOpened();
        UserHelper::startSession(QStringLiteral("demo"),
                                 QJsonObject{{"username", "demo"}, {"token", "t-old"}, {"uid", 7}, {"mob", ""}},
                                 QStringLiteral("demo1234"));
        // Clearing the in-memory user leaves only the stored session, so the launch must log in
        // again with the stored password.
        TempData::setuserdata(std::nullopt); // as after the process ends

        auto backend = std::make_unique<RecordingSocialBackend>();
        RecordingSocialBackend *social = backend.get();
        SocialBackend::install(std::move(backend));
        // The login answer is delayed by 300 ms. The launch must still wait for it before the
        // session step and before showing the window.
        peer.respond(QStringLiteral("login"),
                     TestPeer::Response::ok(
                         QJsonObject{{"username", "demo"}, {"token", "t-new"}, {"uid", 7}, {"mob", "13800138000"}})
                         .after(300));

        Launched app(m_env->context());
        QStringList seenWhenAsked;
        bool visibleWhenAsked = true;
        bool asked = false;
        // This is recorded at the first request the peer receives. The assertions below use it to
        // show the re-login was sent during restore, with no window visible yet.
        connect(&peer, &TestPeer::requestReceived, this, [&] {
            if (std::exchange(asked, true))
                return; // only the first request, the re-login, is of interest
            seenWhenAsked = app.launch->steps();
            visibleWhenAsked = app.window() && app.window()->isVisible(); // sent before the window loads
        });
        QStringList registeredAt;
        // This captures the steps reached when the first social registration appears. The expected
        // list ends at "wechat", so WeChat registers at that step.
        connect(app.launch.get(), &AppLaunch::stepReached, this, [&] {
            if (!social->registrations.isEmpty() && registeredAt.isEmpty())
                registeredAt = app.launch->steps();
        });
        QVERIFY(app.launch->run());

        QCOMPARE(app.launch->steps(), TabSteps);
        QCOMPARE(peer.apis().value(0), QStringLiteral("login"));
        QCOMPARE(peer.apis().count(QStringLiteral("login")), 1);
        QCOMPARE(peer.requests.constFirst().value(QStringLiteral("username")), QStringLiteral("demo"));
        QCOMPARE(peer.requests.constFirst().value(QStringLiteral("password")), QStringLiteral("demo1234"));
        // Sent while restoring, answered before the session step.
        QVERIFY2(!seenWhenAsked.contains(QStringLiteral("session")), qPrintable(seenWhenAsked.join(',')));
        QVERIFY2(!visibleWhenAsked, "no window is shown before the re-login returns");
        // The token from the re-login answer replaces the stored one.
        QCOMPARE(TempData::getuserdata()->token, QStringLiteral("t-new"));
        // QQ registers later, when the home tab is built.
        QCOMPARE(social->registrations, QStringList({QStringLiteral("wechat:") + AppConfig::current().wxAppId,
                                                     QStringLiteral("qq:") + AppConfig::current().qqAppId}));
        QCOMPARE(registeredAt, QStringList({"restore", "window", "tabs", "session", "wechat"}));
        QVERIFY(app.window()->isVisible());
        SocialBackend::install(nullptr);
    }

    void reLoginWithoutNetworkAlertsWithTheWindow()
    {
        const RefusingPort closed;
        QVERIFY(closed.isValid());
        // The port refuses connections, and a 500 ms timeout keeps the failed re-login short.
        TestEnvironment::useService(closed.url(), 500);
        AppSettings::markOpened();
        UserHelper::startSession(QStringLiteral("demo"), QJsonObject{{"username", "demo"}, {"token", "t"}},
                                 QStringLiteral("demo1234"));
        TempData::setuserdata(std::nullopt);

        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QCOMPARE(app.launch->steps(), TabSteps);
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QQuickItem *alert = app.find(QStringLiteral("alert"));
        QVERIFY(alert && alert->isVisible());
        // The network error is shown as an alert once the window is exposed, not as a blocked
        // start.
        QCOMPARE(app.find(QStringLiteral("alertTitle"))->property("text").toString(),
                 QStringLiteral("获取网络数据失败"));
        QCOMPARE(TempData::getuserdata()->username, QStringLiteral("demo")); // kept with its stored token
    }

    // What start-up found reaches the user with the window: a database it could not use
    // (kept aside, a fresh one in its place), a keyring that gave no password (the row no
    // longer logs in), a re-login the service refused (the stored session stays).
    void whatStartUpFoundIsTold_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("database of a newer build")
            << "newer"
            << "本机数据来自较新版本的应用，已另存一份，现以空白数据启动" << false;
        QTest::newRow("damaged database") << "damaged"
                                          << "本机数据已损坏，已另存一份，现以空白数据启动" << false;
        QTest::newRow("the keyring lost the password") << "no-secret"
                                                       << "无法读取登录信息，请重新登录" << false;
        QTest::newRow("re-login refused") << "refused"
                                          << "自动登录未成功，仍使用上次的登录" << true;
    }

    void whatStartUpFoundIsTold()
    {
        QFETCH(QString, situation);
        QFETCH(QString, told);
        QFETCH(bool, loggedIn);
        TestPeer peer;
        QVERIFY(peer.listen());
        TestEnvironment::useService(peer.url(), 5000);
        AppSettings::markOpened();
        const QJsonObject demo{{"username", "demo"}, {"token", "t-old"}, {"uid", 7}, {"mob", ""}};
        UserHelper::startSession(QStringLiteral("demo"), demo, QStringLiteral("demo1234"));
        const QString path = DBHelper::defaultPath();
        if (situation == "newer") {
            // A raw connection writes a user_version one above what DBHelper knows, so the file
            // looks like it came from a newer build.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("pragma user_version=%1").arg(DBHelper::latestVersion() + 1)));
            db.close();
            // The handle is dropped before removeDatabase, because Qt warns and keeps the
            // connection while any QSqlDatabase still refers to it.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        } else if (situation == "damaged") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file is overwritten with 22 × 50 = 1100 bytes of plain text, which SQLite cannot
            // open as a database.
            file.write(QByteArray("not a database at all ").repeated(50));
        }
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // The file's bytes before the run are kept, so the damaged copy set aside can be compared
        // byte for byte.
        const QByteArray before = original.readAll();
        original.close();
        // The next run; its keyring keeps the password unless it lost it.
        m_env->restart({.credentials = std::make_unique<MemoryCredentialStore>()});
        if (situation != "no-secret") {
            UserModel secrets;
            secrets.password = QStringLiteral("demo1234");
            secrets.token = QStringLiteral("t-old");
            UserSecrets::save(QStringLiteral("demo"), secrets);
        }
        // The refused login carries a message, but for the refused case the test expects its own
        // caption in the toasts instead.
        peer.respond(QStringLiteral("login"), TestPeer::Response::refused(QStringLiteral("密码错误")));
        ToastLog shown;

        Launched app(m_env->context());
        QVERIFY(app.launch->run());

        QCOMPARE(app.launch->steps(), TabSteps);
        QVERIFY2(shown.texts.contains(told), qPrintable(shown.texts.join('\n')));
        QCOMPARE(TempData::getuserdata().has_value(), loggedIn);
        const QString keptAs = m_env->context().database().keptAs;
        // A copy is set aside only when the database itself could not be used.
        QCOMPARE(!keptAs.isEmpty(), situation == "newer" || situation == "damaged");
        if (!keptAs.isEmpty()) {
            QFile kept(keptAs);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            if (situation == "damaged")
                QCOMPARE(kept.readAll(), before);
        }
    }

    // A keyring that waits for its user to unlock it does not hold the window: the tabs show
    // at once, and the remembered user is logged in when the keyring answers, unless someone
    // logged in on the tabs meanwhile.
    void aLockedKeyringDoesNotHoldTheWindow_data()
    {
        QTest::addColumn<bool>("loginOnTheTabsFirst");
        QTest::newRow("the keyring answers") << false;
        QTest::newRow("another user logs in before it answers") << true;
    }

    void aLockedKeyringDoesNotHoldTheWindow()
    {
        QFETCH(bool, loginOnTheTabsFirst);
        const auto peer = acceptingPeerForTheTabs();
        QVERIFY(peer);
        UserHelper::startSession(QStringLiteral("demo"), QJsonObject{{"username", "demo"}, {"token", "t-old"}},
                                 QStringLiteral("demo1234"));
        // The held keyring does not answer reads until release(). keyring stays a raw pointer,
        // because ownership moves into the restarted environment.
        auto locked = std::make_unique<HeldCredentialStore>();
        HeldCredentialStore *keyring = locked.get();
        m_env->restart({.credentials = std::move(locked)});
        UserModel secrets;
        secrets.password = QStringLiteral("demo1234");
        secrets.token = QStringLiteral("t-old");
        UserSecrets::save(QStringLiteral("demo"), secrets);
        peer->respond(QStringLiteral("login"),
                      TestPeer::Response::ok(QJsonObject{{"username", "demo"}, {"token", "t-new"}}));

        Launched app(m_env->context());
        QVERIFY(app.launch->run());

        QCOMPARE(app.launch->steps(), TabSteps);
        QVERIFY(app.window()->isVisible());
        QVERIFY(app.mainView());
        // The launch asked the keyring once and went on without waiting: no user and no login
        // request yet.
        QCOMPARE(keyring->heldReads(), 1);
        QVERIFY(!TempData::getuserdata());
        // A login on the tabs before the keyring answers must win over the remembered user.
        if (loginOnTheTabsFirst)
            UserHelper::startSession(QStringLiteral("other"), QJsonObject{{"username", "other"}, {"token", "t-o"}},
                                     QStringLiteral("pw"));
        QCOMPARE(peer->apis().count(QStringLiteral("login")), 0);

        keyring->release();
        if (loginOnTheTabsFirst) {
            // Once the keyring answers after another login, no re-login is sent and the other user
            // stays.
            QVERIFY(peer->nothingMoreArrives());
            QCOMPARE(peer->apis().count(QStringLiteral("login")), 0);
            QCOMPARE(TempData::getuserdata()->username, QStringLiteral("other"));
        } else {
            // value_or avoids reading an empty optional while the login is still on its way.
            QTRY_COMPARE(TempData::getuserdata().value_or(UserModel()).token, QStringLiteral("t-new"));
            QCOMPARE(peer->apis().count(QStringLiteral("login")), 1);
            QCOMPARE(peer->first(QStringLiteral("login")).value(QStringLiteral("password")),
                     QStringLiteral("demo1234"));
        }
    }

    void guidePagesAndStartButton_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("page");
        QTest::newRow("start") << 0.0 << 0;
        // With pages 375 wide, the page is the offset over the width rounded to the nearest, a
        // half counting up. So 187 gives 0.499, page 0; 187.5 gives page 1; and −200 gives −0.53,
        // page −1, with no clamping below the first page.
        QTest::newRow("just short of half") << 187.0 << 0;
        QTest::newRow("half way") << 187.5 << 1;
        QTest::newRow("second") << 375.0 << 1;
        QTest::newRow("third") << 750.0 << 2;
        QTest::newRow("bounce before the first") << -200.0 << -1;
    }

    void guidePagesAndStartButton()
    {
        QFETCH(qreal, offset);
        QFETCH(int, page);
        FirstVC vc;
        vc.scrollViewDidScroll(offset, 375);
        QCOMPARE(vc.currentPage(), page);
        QCOMPARE(FirstVC::numberOfPages(), 4);
        QCOMPARE(FirstVC::pictures(), QStringList({"zbk_yd_1.png", "zbk_yd_2.png", "zbk_yd_3.png"}));
    }

    void onlyTheLowerHalfOfTheThirdPageStarts()
    {
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QQuickItem *pages = app.find(QStringLiteral("guidePages"));
        QVERIFY(pages);
        // An offset of 750 shows the third page, the last picture.
        pages->setProperty("contentX", 750);
        // Clicks are delivered at once: the guide would have finished by the next line.
        QSignalSpy starts(pages->parentItem(), SIGNAL(finished()));
        // On the 667-point-high window, y 200 is in the upper half and y 500 in the lower.
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, QPoint(187, 200)); // upper half
        QCOMPARE(starts.size(), 0);
        QVERIFY(!app.mainView());
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, QPoint(187, 500)); // lower half
        QCOMPARE(starts.size(), 1);
        QTRY_VERIFY(app.mainView());
        // The tabs loader reaching y 0 shows the tabs slid up over the still-present guide. The
        // page control hides once they are there.
        QTRY_COMPARE(app.find(QStringLiteral("tabsLoader"))->y(), 0.0); // presented over the guide
        QCOMPARE(app.find(QStringLiteral("pageControl"))->isVisible(), false);
    }

    // Screen readers hear each guide picture by the words drawn in it, as the pictures
    // themselves hold them (all but the short words of their drawings).
    void theGuidesPicturesAreHeardByTheirWords()
    {
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        const QList<QQuickItem *> pictures
            = QmlScene::findAllUnder(app.find(QStringLiteral("guidePages")), QStringLiteral("guidePicture"));
        QCOMPARE(pictures.size(), 3);
        // Only text elements with at least six characters between their tags count. Shorter words
        // drawn in the pictures are left out.
        const QRegularExpression drawnText(QStringLiteral("<text[^>]*>([^<]{6,})</text>"));
        for (int page = 0; page < pictures.size(); ++page) {
            // The SVG sources are found through the OVENDA_SOURCE_DIR environment variable.
            QFile svg(qEnvironmentVariable("OVENDA_SOURCE_DIR")
                      + QStringLiteral("/assets/zbk_yd_%1.svg").arg(page + 1));
            QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
            QAccessibleInterface *element = QAccessible::queryAccessibleInterface(pictures.at(page));
            QVERIFY(element);
            QCOMPARE(element->role(), QAccessible::Graphic);
            // The name and description are joined with a space, so each drawn line may appear in
            // either one.
            const QString heard
                = element->text(QAccessible::Name) + QLatin1Char(' ') + element->text(QAccessible::Description);
            int words = 0;
            for (const QRegularExpressionMatch &match : drawnText.globalMatch(QString::fromUtf8(svg.readAll()))) {
                QVERIFY2(heard.contains(match.captured(1)),
                         qPrintable(heard + QStringLiteral(" lacks ") + match.captured(1)));
                ++words;
            }
            QCOMPARE(words, 2); // a headline and the line under it
        }
    }

    // Let go between two pages, the guide slides on to a whole page instead of jumping there.
    void theGuideSlidesOnToAWholePage()
    {
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QQuickItem *pages = app.find(QStringLiteral("guidePages"));
        SettlingWatch watch;
        // After the guide's own handler of the end of a movement.
        connect(pages, SIGNAL(movementEnded()), &watch, SLOT(ended()));
        connect(pages, SIGNAL(contentXChanged()), &watch, SLOT(moved()));
        // The drag moves 220 points left, more than half of a 375-point page, and is let go
        // between two pages.
        QmlScene::drag(app.window(), {300, 300}, {80, 300});
        // This waits until the view has stopped and contentX is a whole multiple of the page
        // width.
        QTRY_VERIFY(!pages->property("moving").toBool() && std::fmod(pages->property("contentX").toReal(), 375) == 0);
        QVERIFY(pages->property("contentX").toReal() > 0);
        // Changes after movementEnded show the guide animated the last stretch, rather than
        // setting contentX in one step.
        QVERIFY2(watch.stepsAfterEnd > 0, "the page jumped into place");
    }

    void eachTabKeepsItsStack()
    {
        AppSettings::markOpened();
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QQuickItem *main = app.mainView();
        QObject *tabs = main->property("controller").value<QObject *>();
        QQuickItem *home = app.find(QStringLiteral("stack0"));
        QQuickItem *tabBar = app.find(QStringLiteral("tabBar"));
        QVERIFY(home && tabBar && tabs);
        QCOMPARE(tabs->property("currentIndex").toInt(), 0);
        QVERIFY(tabBar->isVisible());

        QQmlComponent page(app.engine.get());
        page.setData("import QtQuick\nRectangle { property string title: \"详情\" }", QUrl());
        const QPointer<QQuickItem> root = app.top(QStringLiteral("stack0"));
        // The component is pushed with an empty second argument; stack0 must grow to depth 2.
        QMetaObject::invokeMethod(home, "push", Q_ARG(QVariant, QVariant::fromValue(&page)),
                                  Q_ARG(QVariant, QVariant()));
        QCOMPARE(home->property("depth").toInt(), 2);
        const QPointer<QQuickItem> pushed = app.top(QStringLiteral("stack0"));
        QVERIFY(pushed != root);
        QVERIFY2(!tabBar->isVisible(), "a pushed detail page hides the tab bar");
        QTRY_COMPARE(pushed->x(), 0.0); // slid in from the right
        QTRY_VERIFY2(!root->isVisible(), "the covered page is hidden once covered");
        QCOMPARE(pushed->size(), root->size());
        // The stack's top bar shows the title property of the page on top.
        QCOMPARE(QmlScene::findUnder(home, QStringLiteral("navTitle"))->property("text").toString(),
                 QStringLiteral("详情"));

        // Switching tabs away and back leaves the home stack's depth unchanged. The tab bar's
        // visibility follows whichever stack is shown.
        tabs->setProperty("currentIndex", 2);
        QVERIFY(tabBar->isVisible());
        tabs->setProperty("currentIndex", 0);
        QCOMPARE(home->property("depth").toInt(), 2);
        QVERIFY(!tabBar->isVisible());
        QMetaObject::invokeMethod(home, "pop");
        QCOMPARE(home->property("depth").toInt(), 1);
        QCOMPARE(app.top(QStringLiteral("stack0")), root.data());
        QVERIFY(root->isVisible());
        QVERIFY(tabBar->isVisible());
        // pushed is a QPointer, so it turns null once the popped page has slid away and been
        // destroyed.
        QTRY_VERIFY2(!pushed, "the popped page is gone once it has slid away");
        QCOMPARE(root->x(), 0.0);
    }

    // Each tab's screen is made the first time the tab is shown, from the page the program
    // names for it.
    void eachTabShowsItsScreenWhenFirstShown()
    {
        const auto peer = acceptingPeerForTheTabs();
        QVERIFY(peer);
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        const QStringList roots{"homeView", "openServerView", "searchView", "mineView"};
        // Tabs 1 to 3 start empty. Tab 0 is left out of this check, since the home screen is built
        // at start.
        for (int tab = 1; tab < Navigator::TabCount; ++tab)
            QCOMPARE(app.find(QStringLiteral("stack%1").arg(tab))->property("depth").toInt(), 0);
        // The loop goes in reverse so every other tab is built before home is shown again.
        for (int tab = Navigator::TabCount - 1; tab >= 0; --tab) {
            app.navigator()->switchTab(Navigator::Tab(tab));
            QQuickItem *page = app.top(QStringLiteral("stack%1").arg(tab));
            QVERIFY2(page, qPrintable(roots.at(tab)));
            QCOMPARE(page->objectName(), roots.at(tab));
        }
        // Each of these pages draws its own top bar, so no stack makes the bar it would hide.
        QVERIFY(!app.find(QStringLiteral("navigationBar")));
    }

    // bench_first_screen, start-up's second yardstick, draws the app's logged-out first screen
    // (the home list still loading) as static items: it must be what the app draws there.
    void theBenchmarksFirstScreenIsWhatTheAppDrawsFirst()
    {
        AppSettings::markOpened();
        const auto peer = TestPeer::startServing();
        QVERIFY(peer);
        // A silent peer never answers, so the home list stays in its loading state for the grab.
        peer->setDefault(TestPeer::Response::silent()); // the list stays loading
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QQuickItem *spinner = app.find(QStringLiteral("spinner"));
        QVERIFY(spinner && spinner->isVisible());
        // The spinner turns a bar at a time; the static one stands where it starts.
        QTRY_COMPARE(spinner->rotation(), 0.0);
        const QImage drawn = app.window()->grabWindow();

        QQuickView yardstick;
        yardstick.setSource(QUrl::fromLocalFile(QStringLiteral(OVENDA_FIRST_SCREEN_QML)));
        QCOMPARE(yardstick.status(), QQuickView::Ready);
        yardstick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&yardstick));
        const QImage expected = yardstick.grabWindow();
        // Both images are converted to RGB32, so only colours are compared, not alpha or the
        // native format.
        QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }

    void detailPagesOpenOnTheShownTab()
    {
        const auto peer = acceptingPeerForTheTabs();
        QVERIFY(peer);
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        Navigator *navigator = app.navigator();
        QVERIFY(navigator);
        QQuickItem *home = app.find(QStringLiteral("stack0"));
        QCOMPARE(app.top(QStringLiteral("stack0"))->objectName(), QStringLiteral("homeView"));

        // The detail opens on the tab shown, home. The empty game id passes through as an empty
        // property.
        navigator->openGameDetail(QStringLiteral("12"), QString(), QStringLiteral("星海远征"));
        QCOMPARE(home->property("depth").toInt(), 2);
        QQuickItem *detail = app.top(QStringLiteral("stack0"));
        QVERIFY(Launched::vcOf(detail)->inherits("GameDetailVC"));
        QCOMPARE(Launched::vcOf(detail)->property("gid").toString(), QStringLiteral("12"));
        QCOMPARE(Launched::vcOf(detail)->property("gameid").toString(), QString());
        QCOMPARE(Launched::vcOf(detail)->property("gamename").toString(), QStringLiteral("星海远征"));
        QVERIFY2(!app.find(QStringLiteral("tabBar"))->isVisible(), "a pushed detail page hides the tab bar");

        navigator->switchTab(Navigator::SearchTab);
        QCOMPARE(app.tabs()->property("currentIndex").toInt(), int(Navigator::SearchTab));
        navigator->openH5GameDetail(QStringLiteral("泡泡龙"), QStringLiteral("31"), QStringLiteral("77"));
        QCOMPARE(app.find(QStringLiteral("stack2"))->property("depth").toInt(), 2);
        // Opening the H5 page on the search tab leaves the home stack's pushed detail in place.
        QCOMPARE(home->property("depth").toInt(), 2);
        QObject *h5 = Launched::vcOf(app.top(QStringLiteral("stack2")));
        QVERIFY(h5->inherits("H5GameDetailVC"));
        QCOMPARE(h5->property("gid").toString(), QStringLiteral("31"));
        QCOMPARE(h5->property("gameid").toString(), QStringLiteral("77"));
        QCOMPARE(h5->property("title").toString(), QStringLiteral("泡泡龙"));

        // A pushed page goes back by the same stack.
        navigator->close(app.top(QStringLiteral("stack2")));
        QCOMPARE(app.find(QStringLiteral("stack2"))->property("depth").toInt(), 1);
        navigator->switchTab(Navigator::HomeTab);
        // close finds the stack the page was pushed on and pops it.
        navigator->close(detail);
        QCOMPARE(home->property("depth").toInt(), 1);
        // Closing a tab's root page does nothing; the depth stays 1.
        navigator->close(app.top(QStringLiteral("stack0"))); // a tab's root stays
        QCOMPARE(home->property("depth").toInt(), 1);
        QVERIFY(peer->nothingMoreArrives());
    }

    // What the service showed is there again after a restart without it, under the thin bar,
    // on the home tab and on a detail page opened before.
    void theCatalogueAsLastSeenComesBackWithoutTheService()
    {
        auto peer = acceptingPeerForTheTabs();
        QVERIFY(peer);
        peer->respond(QStringLiteral("gamelist"),
                      TestPeer::Response::ok(QJsonArray{QJsonObject{{"id", 12}, {"gamename", "星海远征"}},
                                                        QJsonObject{{"id", 13}, {"gamename", "泡泡龙"}}}));
        peer->respond(
            QStringLiteral("gameinfo"),
            TestPeer::Response::ok(QJsonObject{{"id", "12"}, {"gameid", "1012"}, {"gamename", "星海远征·典藏"}}));
        {
            Launched app(m_env->context());
            QVERIFY(app.launch->run());
            QTRY_COMPARE(QmlScene::findAllUnder(app.top(QStringLiteral("stack0")), QStringLiteral("gameRow")).size(),
                         2);
            app.navigator()->openGameDetail(QStringLiteral("12"), QString(), QStringLiteral("星海远征"));
            // This waits for the detail page's cardlist request, so its data has been fetched
            // before the first app is destroyed at the end of the block.
            QTRY_VERIFY(peer->apis().contains(QStringLiteral("cardlist")));
            QVERIFY(peer->nothingMoreArrives());
        }

        RefusingPort refusing;
        QVERIFY(refusing.isValid());
        m_env->restart({.credentials = std::make_unique<MemoryCredentialStore>()});
        // The restarted app can only reach a port that refuses it, so what it shows comes from
        // what the first run stored.
        TestEnvironment::useService(refusing.url(), 2000);
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QQuickItem *home = app.top(QStringLiteral("stack0"));
        QTRY_COMPARE(QmlScene::findAllUnder(home, QStringLiteral("gameRow")).size(), 2);
        QQuickItem *bar = QmlScene::findUnder(home, QStringLiteral("offlineBar"));
        QVERIFY(bar->isVisible());
        // The bar is 24 points high under a 64-point top bar, across the full 375-point width.
        QCOMPARE(QRectF(bar->mapToScene({}), bar->size()), QRectF(0, 64, 375, 24));
        QVERIFY(QmlScene::findUnder(bar, QStringLiteral("offlineText"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("网络不可用，显示的是 ")));
        QQuickItem *navBar = QmlScene::findUnder(app.find(QStringLiteral("stack0")), QStringLiteral("navOfflineBar"));
        QVERIFY(!navBar->isVisible()); // the home page, with a top bar of its own, draws its own

        app.navigator()->openGameDetail(QStringLiteral("12"), QString(), QStringLiteral("星海远征"));
        QQuickItem *detail = app.top(QStringLiteral("stack0"));
        // The detail title is the stored gameinfo name, not the name passed to openGameDetail.
        QTRY_COMPARE(Launched::vcOf(detail)->property("title").toString(), QStringLiteral("星海远征·典藏"));
        QVERIFY(navBar->isVisible());
        QCOMPARE(QRectF(navBar->mapToScene({}), navBar->size()), QRectF(0, 64, 375, 24));
        // The detail page sits below the top bar and the offline bar: 64 + 24 = 88.
        QTRY_COMPARE(detail->mapToScene({}), QPointF(0, 64 + 24)); // once it has slid in
    }

    void presentedScreensCoverTheTabsUntilClosed()
    {
        const auto peer = acceptingPeerForTheTabs();
        QVERIFY(peer);
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window())); // the tabs have their size
        Navigator *navigator = app.navigator();
        QQmlComponent screen(app.engine.get());
        // Both properties are required. Only title is passed, so present must supply navigator
        // itself, as the comparison below shows.
        screen.setData("import QtQuick\nimport Ovenda.Kit\n"
                       "Rectangle { required property Navigator navigator; required property string title }",
                       QUrl());
        navigator->present(&screen, {{QStringLiteral("title"), QStringLiteral("登录")}});
        const QPointer<QQuickItem> holder = app.find(QStringLiteral("presented"));
        QVERIFY(holder);
        auto *page = holder->property("page").value<QQuickItem *>();
        QCOMPARE(page->property("title").toString(), QStringLiteral("登录"));
        QCOMPARE(page->property("navigator").value<Navigator *>(), navigator);
        QTRY_COMPARE(holder->y(), 0.0); // slid up over the tabs and their bar
        QCOMPARE(holder->size(), QSizeF(375, 667));
        // A presented screen is not pushed onto any tab stack.
        QCOMPARE(app.find(QStringLiteral("stack0"))->property("depth").toInt(), 1);

        navigator->close(page);
        // holder is a QPointer, so it becomes null once the presented holder has slid away and
        // been destroyed.
        QTRY_VERIFY2(!holder, "slid away and gone");
        QCOMPARE(app.find(QStringLiteral("stack0"))->property("depth").toInt(), 1);
        QVERIFY(peer->nothingMoreArrives());
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
