// The account screens as drawn inside the tabs: the profile's layout on both screen sizes,
// the login screen presented over the tabs and closing again, recovery pushed over it,
// masked password fields with their eye, the countdown on the code button, the binding and
// change screens pushed from the menu, and the success picture's closing area.
#include "AccountRecords.h"
#include "ManualTicks.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/SmsCountdown.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QFile>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

// Loads the shell's MainView from one inline QML source and drives the account screens in it with
// taps and key clicks, found by objectName through QmlScene. A TestPeer answers each network call
// by its api name and records the requests, so tests queue a reply before the tap that sends it
// and then check the parameters. init gives every test a new peer and a fresh install, so each one
// starts logged out unless it starts a session itself before opening the scene. settled waits out
// page transitions before taps that depend on where a page is drawn.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)

using Response = TestPeer::Response;

namespace {
// Every test loads this same source: the shell's tabs, with the mine tab pointed at the account
// module's MineView.
const QByteArray Tabs = "import QtQuick\nimport Ovenda.Shell\nimport Ovenda.Account\n"
                        "MainView { screens: Screens { mineTab: \"qrc:/Ovenda/Account/MineView.qml\" } }";

// Types into the field that has the focus, key by key.
void typeText(QWindow *window, const char *text)
{
    // Stops at the terminating NUL; each character goes to the window as a key click, so callers
    // click a field first to give it the focus.
    for (const char *key = text; *key; ++key)
        QTest::keyClick(window, *key);
}

// The item's own rectangle mapped into scene coordinates, so layout checks compare window
// positions whatever the nesting.
QRectF onScreen(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(QPointF(), item->size()));
}
} // namespace

class AccountViewsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Replaced in init for every test; assigning the new peer destroys the previous one.
    std::unique_ptr<TestPeer> m_peer;
    // One engine serves every scene; its import path is set once in initTestCase.
    QQmlEngine m_engine;

    // The tabs on the "我的" tab.
    std::unique_ptr<QmlScene> openMine(QSize screen = {375, 667})
    {
        auto scene = std::make_unique<QmlScene>(&m_engine, screen);
        // nullptr on a load failure, which callers catch with QVERIFY(scene).
        if (!scene->load(Tabs))
            return nullptr;
        // Returns right after the tap, not after any transition; callers that need stable
        // positions call settled.
        scene->click(scene->find("tab3"));
        return scene;
    }

    static QQuickItem *top(QmlScene &scene, const char *stack = "stack3")
    {
        // The current page of the named stack, stack3 unless told otherwise; its objectName tells
        // which screen is on top.
        return scene.find(stack)->property("currentItem").value<QQuickItem *>();
    }

    static QString text(QQuickItem *item) { return item->property("text").toString(); }

    // Waits until no page is sliding in or out, so that taps land where the page is drawn.
    static bool settled(QmlScene &scene)
    {
        return QTest::qWaitFor([&scene] {
            // A stack missing from the scene is skipped. Done when none of them is busy and the
            // presented layer is gone or has slid fully down to y 0; QTest::qWaitFor's default
            // timeout applies.
            for (const char *name : {"stack0", "stack1", "stack2", "stack3", "loginNav"})
                if (QQuickItem *stack = scene.find(name); stack && stack->property("busy").toBool())
                    return false;
            QQuickItem *presented = scene.find("presented");
            return !presented || presented->y() == 0;
        });
    }

    // Taps the name in the header and waits for the login screen.
    static bool openLogin(QmlScene &scene)
    {
        scene.click(scene.find("nameLab"));
        // The login screen only exists once presented, so its appearance is polled before waiting
        // for the slide to end.
        return QTest::qWaitFor([&scene] { return scene.find("loginView") != nullptr; }) && settled(scene);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ovenda"));
        // The version is checked later as the text "当前版本：1.0" on the profile.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    void init()
    {
        // startServing returns null on failure, which fails the test here before any scene is
        // made.
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        // Removes the database file and keeps secrets in memory, so no session or remembered name
        // leaks from one test into the next.
        startFreshInstall(m_env);
    }

    void profileLayout_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("menuRow"); // the height of each of the five rows of the card
        QTest::addColumn<QRectF>("tiles");
        QTest::addColumn<QRectF>("service");
        QTest::addColumn<QRectF>("version");
        QTest::addColumn<QRectF>("exit");
        // Each row gives a screen size and the expected rectangles; the smaller screen shrinks
        // rows, tiles and buttons rather than only moving them.
        QTest::newRow("375 × 667") << QSize(375, 667) << 40.0 << QRectF(0, 310, 375, 70) << QRectF(162.5, 390, 50, 65)
                                   << QRectF(0, 465, 375, 20) << QRectF(30, 568, 315, 40);
        QTest::newRow("320 × 480") << QSize(320, 480) << 32.0 << QRectF(0, 255, 320, 60) << QRectF(145, 325, 40, 52)
                                   << QRectF(0, 377, 320, 15) << QRectF(30, 395, 260, 30);
    }

    void profileLayout()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, menuRow);
        QFETCH(QRectF, tiles);
        QFETCH(QRectF, service);
        QFETCH(QRectF, version);
        QFETCH(QRectF, exit);
        // A session with a mobile number, so the profile shows the bound state and the masked
        // number.
        UserHelper::startSession("xiaoming", userReply("xiaoming", "tok", "13812345678"), "pw");
        const auto scene = openMine(screen);
        QVERIFY(scene);
        // Card starts at y 90 inset 20 on each side; on 375 × 667 that is 335 wide and 5 × 40 =
        // 200 high, with the downloads row as the fifth at 90 + 160 = 250. On 320 × 480: 280 wide,
        // 160 high, row at 218.
        QCOMPARE(onScreen(scene->find("menuCard")), QRectF(20, 90, screen.width() - 40, 5 * menuRow));
        QCOMPARE(onScreen(scene->find("downloadsRow")), QRectF(20, 90 + 4 * menuRow, screen.width() - 40, menuRow));
        // A third of the screen height: 222.33… on 667, 160 on 480.
        QCOMPARE(onScreen(scene->find("headerPicture")).height(), screen.height() / 3.0);
        QCOMPARE(onScreen(scene->find("tiles")), tiles);
        QCOMPARE(onScreen(scene->find("serviceButton")), service);
        QCOMPARE(onScreen(scene->find("versionLine")), version);
        QCOMPARE(onScreen(scene->find("exitBtn")), exit);
        // Everything stays above the tab bar.
        QVERIFY(onScreen(scene->find("exitBtn")).bottom() <= onScreen(scene->find("tabBar")).top());
        QCOMPARE(text(scene->find("nameLab")), QString("xiaoming"));
        QCOMPARE(text(scene->find("bondLab")), QString("已绑定"));
        // 13812345678 keeps its first three and last four digits: 138****5678.
        QCOMPARE(text(QmlScene::findUnder(scene->find("bondRow"), "detail")), QString("138****5678"));
        QCOMPARE(text(scene->find("versionLine")), QString("当前版本：1.0"));
    }

    // The user picture is cut round: outside its circle the header shows through, inside it
    // the picture does.
    void userPictureIsRound()
    {
        const auto scene = openMine();
        QVERIFY(scene);
        QVERIFY(settled(*scene));
        QQuickItem *head = scene->find("head");
        const QRectF drawn = onScreen(head);
        QCOMPARE(drawn.size(), QSizeF(50, 50));

        // Each sample is inset into the 50 × 50 square but lies outside its inscribed circle;
        // right and bottom use 2 because those edges are one past the last pixel.
        const QList<QPointF> corners{drawn.topLeft() + QPointF(1, 1), drawn.topRight() + QPointF(-2, 1),
                                     drawn.bottomLeft() + QPointF(1, -2), drawn.bottomRight() + QPointF(-2, -2)};
        const QPointF middle = drawn.center() + QPointF(0, 12); // the figure's shoulders
        auto colours = [&](const QImage &shot) {
            QList<QColor> at;
            for (const QPointF &point : corners)
                at.append(shot.pixelColor(point.toPoint()));
            at.append(shot.pixelColor(middle.toPoint()));
            return at;
        };
        // The header's colours at the same points with the picture hidden are the reference for
        // what shows through.
        head->setVisible(false);
        const QList<QColor> header = colours(scene->grab());
        head->setVisible(true);
        // The picture is in once its middle no longer shows the header.
        QTRY_VERIFY(colours(scene->grab()).constLast() != header.constLast());
        const QImage shot = scene->grab();
        const QList<QColor> withPicture = colours(shot);
        for (int i = 0; i < corners.size(); ++i)
            QVERIFY2(withPicture.at(i) == header.at(i),
                     qPrintable(QStringLiteral("corner %1: %2, the header there is %3")
                                    .arg(i)
                                    .arg(withPicture.at(i).name(), header.at(i).name())));
        // The 3-point ring in the brand colour along the edge.
        QCOMPARE(shot.pixelColor(QPointF(drawn.center().x(), drawn.top() + 1.5).toPoint()), QColor(0xf9, 0x69, 0x69));
    }

    void loginIsPresentedOverTheTabsAndClosesWithItsSession()
    {
        // Starting then ending a session leaves the name remembered with nobody logged in, which
        // the login field then shows.
        UserHelper::startSession("laoyonghu", userReply("laoyonghu", "t0"), "p0");
        UserHelper::endSession();
        const auto scene = openMine();
        QVERIFY(scene);
        QVERIFY(!scene->find("exitBtn")->isVisible());
        QCOMPARE(text(scene->find("nameLab")), QString("未登录"));
        QVERIFY(openLogin(*scene));

        // The remembered name is filled in; the password is masked until its eye is tapped.
        QQuickItem *name = QmlScene::findUnder(scene->find("loginText1"), "input");
        QQuickItem *password = QmlScene::findUnder(scene->find("loginText2"), "input");
        QCOMPARE(text(name), QString("laoyonghu"));
        QCOMPARE(password->property("echoMode").toInt(), 2); // TextInput.Password
        scene->click(password);
        typeText(scene->window(), "Pw-1");
        scene->click(QmlScene::findUnder(scene->find("loginText2"), "eye"));
        // 0 is TextInput.Normal: each tap on the eye toggles between plain and masked.
        QCOMPARE(password->property("echoMode").toInt(), 0);
        scene->click(QmlScene::findUnder(scene->find("loginText2"), "eye"));
        QCOMPARE(password->property("echoMode").toInt(), 2);

        // The reply is queued before the tap; the recorded request must carry the typed password
        // and the remembered name, its parameters in name order.
        m_peer->respond("login", Response::ok(userReply("laoyonghu", "t1", "13800001111")));
        scene->click(scene->find("loginButton"));
        // The presented layer disappears once the login screen closes after success.
        QTRY_VERIFY(!scene->find("presented"));
        QCOMPARE(m_peer->requests.first().paramText(), QString("api=login&password=Pw-1&tgid=8999&username=laoyonghu"));
        QCOMPARE(text(scene->find("nameLab")), QString("laoyonghu"));
        QCOMPARE(text(scene->find("bondLab")), QString("已绑定"));
        QVERIFY(scene->find("exitBtn")->isVisible());
    }

    void registrationEndsWithTheSuccessPictureOverEverything()
    {
        const auto scene = openMine();
        QVERIFY(scene);
        QVERIFY(openLogin(*scene));
        scene->click(scene->find("registerLink"));
        QVERIFY(scene->find("registerPanel")->isVisible());
        QVERIFY(!scene->find("loginPanel")->isVisible());
        for (const char *row : {"registerText2", "registerText3"})
            QCOMPARE(QmlScene::findUnder(scene->find(row), "input")->property("echoMode").toInt(), 2);

        m_peer->respond("register", Response::ok(userReply("xinren", "t1")));
        scene->click(scene->find("registerButton"));
        QTRY_VERIFY(!scene->find("presented"));
        QQuickItem *success = scene->find("registerSuccess");
        QVERIFY(success->isVisible());
        // It covers the whole 375 × 667 window.
        QCOMPARE(onScreen(success), QRectF(0, 0, 375, 667)); // the tab bar too
        QQuickItem *picture = scene->find("successImg");
        // A 335-point square centred: x = (375 − 335) / 2 = 20, y = (667 − 335) / 2 = 166.
        QCOMPARE(onScreen(picture), QRectF(20, (667 - 335) / 2.0, 335, 335));

        // Above its closing area nothing happens; the area closes it.
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, QPoint(187, 200));
        QVERIFY(success->isVisible());
        // 166 + 335 × 5 / 6 with integer arithmetic is 166 + 279 = 445, in the lowest sixth of the
        // picture; y 200 lies near its top.
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, QPoint(187, 166 + 335 * 5 / 6));
        QVERIFY(!success->isVisible());
        QCOMPARE(text(scene->find("nameLab")), QString("xinren"));
    }

    void recoveryIsPushedOverTheLoginScreenAndCountsDown()
    {
        // Installed before any screen exists, so the shared recovery countdown is idle at its
        // start value and advances only on fire().
        ManualTicks *ticks = driveByHand(SmsCountdown::recovery());
        const auto scene = openMine();
        QVERIFY(scene);
        QVERIFY(openLogin(*scene));
        scene->click(scene->find("forgetLink"));
        QTRY_VERIFY(scene->find("forgetPsdView"));
        QVERIFY(settled(*scene));
        // Recovery is pushed onto the login navigation, not onto a tab stack, making it two deep
        // with the bar shown.
        QCOMPARE(scene->find("loginNav")->property("depth").toInt(), 2);
        QVERIFY(QmlScene::findUnder(scene->find("loginNav"), "navigationBar")->isVisible());

        QQuickItem *account = QmlScene::findUnder(scene->find("accTextField"), "input");
        scene->click(account);
        typeText(scene->window(), "abc");
        m_peer->respond("getVeriCode", Response::ok(QJsonValue::Null));
        QQuickItem *codeBtn = scene->find("codeBtn");
        scene->click(codeBtn);
        // The countdown starts only after the code request is answered, so the test waits for the
        // source to be started.
        QTRY_VERIFY(ticks->active);
        QCOMPARE(m_peer->requests.first().value("username"), QString("abc"));
        ticks->fire();
        // One tick after the start shows 59秒 and keeps the button disabled and dimmed to 0.4.
        QCOMPARE(text(QmlScene::findUnder(codeBtn, "codeTitle")), QString("59秒"));
        QVERIFY(!codeBtn->isEnabled());
        QCOMPARE(codeBtn->opacity(), 0.4);

        m_peer->respond("get_pwd", Response::ok(QJsonValue::Null));
        scene->click(scene->find("submitButton"));
        // A successful get_pwd pops back to the login screen, which shows its login panel again.
        QTRY_COMPARE(scene->find("loginNav")->property("depth").toInt(), 1);
        QVERIFY(settled(*scene));
        QVERIFY(scene->find("loginView"));
        QVERIFY(scene->find("loginPanel")->isVisible());
    }

    void menuPushesBindingAndChangeWithTheTabBarHidden()
    {
        UserHelper::startSession("xiaoming", userReply("xiaoming", "tok"), "pw");
        const auto scene = openMine();
        QVERIFY(scene);
        scene->click(scene->find("bondRow"));
        QTRY_COMPARE(top(*scene)->objectName(), QString("bondPhoneView"));
        QVERIFY(settled(*scene));
        // The tab bar hides while a screen is pushed over the profile and returns once it pops.
        QVERIFY(!scene->find("tabBar")->isVisible());
        QQuickItem *code = QmlScene::findUnder(scene->find("codeText"), "input");
        QCOMPARE(code->property("echoMode").toInt(), 2);
        scene->click(QmlScene::findUnder(scene->find("mobileText"), "input"));
        typeText(scene->window(), "13900001111");

        m_peer->respond("user_bound_mobile", Response::ok(QJsonValue::Null));
        scene->click(QmlScene::findUnder(top(*scene), "submitButton"));
        QTRY_COMPARE(top(*scene)->objectName(), QString("mineView"));
        QTRY_VERIFY(scene->find("tabBar")->isVisible());
        QVERIFY(settled(*scene));
        // The session started without a mobile, so 已绑定 here comes from the successful binding.
        QCOMPARE(text(scene->find("bondLab")), QString("已绑定"));

        scene->click(scene->find("changeRow"));
        QTRY_COMPARE(top(*scene)->objectName(), QString("changePsdView"));
        for (const char *row : {"psdText1", "psdText2", "psdText3"})
            QCOMPARE(QmlScene::findUnder(scene->find(row), "input")->property("echoMode").toInt(), 2);
    }

    void entriesOpenTheirScreensWithoutALoginCheck_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        // Each row is named by the entry's label and gives its objectName and the screen it must
        // push.
        QTest::newRow("我的礼包") << "myGiftRow"
                                  << "myGiftView";
        QTest::newRow("下载管理") << "downloadsRow"
                                  << "downloadManagerView";
        QTest::newRow("礼包领取") << "getGiftTile"
                                  << "getGiftView";
        QTest::newRow("意见反馈") << "suggestTile"
                                  << "suggestView";
    }

    void entriesOpenTheirScreensWithoutALoginCheck()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        // Every unqueued request is refused as not logged in, and the screen must open anyway.
        m_peer->setDefault(Response::refused("请先登录"));
        const auto scene = openMine();
        QVERIFY(scene);
        scene->click(scene->find(entry));
        QTRY_COMPARE(top(*scene)->objectName(), screen);
        QVERIFY(settled(*scene));
        QVERIFY(!scene->find("tabBar")->isVisible());
    }
};

// QTEST_MAIN supplies main; the Q_OBJECT class lives in this .cpp, so its moc output is included
// below.
QTEST_MAIN(AccountViewsTest)
#include "tst_account_views.moc"
