// A whole visit by keys alone, on the app's real window against the scripted peer: log in
// from the profile, search a game, open it, claim a pack, go back, log out; with the
// shortcuts on the way (Ctrl+1…4, Ctrl+F, F5, Escape and Alt+Left closing what is on top
// first), and each change of screen heard by screen readers.
#include "HeardNotifications.h"
#include "Launched.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "main/ProgramPlugins.h"
#include "store/AppSettings.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QSettings>
#include <QtTest>
#include <functional>

using Response = TestPeer::Response;

namespace {
const QJsonObject Game{{"id", "12"},           {"gameid", "1007"},      {"gamename", "星海远征"},
                       {"genre_name", "策略"}, {"app_discount", "3.5"}, {"client_type", "2"},
                       {"gamedes", "驾驶星舰"}};

QJsonObject userReply(const QString &name, const QString &token)
{
    return {{"username", name}, {"token", token}, {"mob", ""}, {"uid", 7}, {"tgid", 8999}};
}

QJsonObject twoGifts()
{
    return {{"list", QJsonArray{QJsonObject{{"cardid", "501"}, {"cardname", "新手礼包"}, {"gamename", "星海远征"}},
                                QJsonObject{{"cardid", "502"}, {"cardname", "至尊礼包"}, {"gamename", "星海远征"}}}}};
}
} // namespace

class KeyboardPathTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;
    std::unique_ptr<Launched> m_app;

    QQuickWindow *window() const { return m_app->window(); }
    QString focusedName() const
    {
        QQuickItem *item = window()->activeFocusItem();
        QAccessibleInterface *element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return element ? element->text(QAccessible::Name) : QString();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const { QTest::keyClick(window(), key, modifiers); }
    void type(const char *text) const
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }
    // Presses Tab until the control named `name` has the focus; false when Tab goes round the
    // window without reaching it.
    bool tabTo(const QString &name) const
    {
        for (int presses = 0; presses < 80; ++presses) {
            if (focusedName() == name)
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }
    int tab() const { return m_app->tabs()->property("currentIndex").toInt(); }
    int depth(const QString &stack) const { return m_app->find(stack)->property("depth").toInt(); }
    QQuickItem *covering() const { return m_app->mainView()->property("coveringOverlay").value<QQuickItem *>(); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        AppSettings::markOpened(); // the tabs, not the guide
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        m_peer->setDefault(Response::ok(QJsonValue()));
        m_app = std::make_unique<Launched>(m_env->context());
        QVERIFY(m_app->launch->run());
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
    void cleanup()
    {
        m_app.reset();
        m_peer.reset();
        m_env.reset();
    }

    void aWholeVisitByKeysAlone()
    {
        ToastLog toasts;
        QVERIFY(m_peer->nothingMoreArrives()); // the home tab's first pages are in
        m_peer->requests.clear();

        // Log in from the profile: the login screen is presented with the typing in its
        // first field.
        press(Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(tab(), 3);
        QVERIFY(tabTo(QStringLiteral("未登录")));
        press(Qt::Key_Return);
        QTRY_COMPARE(focusedName(), QStringLiteral("请输入账户名"));
        type("demo");
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("请输入密码"));
        type("demo1234");
        QVERIFY(tabTo(QStringLiteral("登录")));
        m_peer->respond(QStringLiteral("login"),
                        Response::ok(userReply(QStringLiteral("demo"), QStringLiteral("tok-k"))));
        press(Qt::Key_Space);
        QTRY_VERIFY(TempData::getuserdata().has_value());
        QCOMPARE(m_peer->first(QStringLiteral("login")).value(QStringLiteral("username")), QStringLiteral("demo"));
        QTRY_VERIFY(!covering());

        // Search a game: Ctrl+F puts the typing in the search box, Enter sends it.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(QJsonArray{Game}));
        press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(tab(), 2);
        QTRY_COMPARE(focusedName(), QStringLiteral("请输入搜索内容"));
        type("xinghai");
        press(Qt::Key_Return);
        QTRY_COMPARE(m_peer->first(QStringLiteral("gamelist")).value(QStringLiteral("gamename")),
                     QStringLiteral("xinghai"));

        // Open it: the row reads as the game's name, genre and discount.
        m_peer->respond(QStringLiteral("gameinfo"), Response::ok(Game));
        m_peer->respond(QStringLiteral("cardlist"), Response::ok(twoGifts()));
        QTRY_VERIFY(tabTo(QStringLiteral("星海远征，策略，3.5折")));
        press(Qt::Key_Return);
        QTRY_COMPARE(depth(QStringLiteral("stack2")), 2);

        // Claim a pack.
        m_peer->respond(QStringLiteral("getcard"), Response::ok(QJsonObject{{"card", "A7K2-9QX3"}}));
        QTRY_VERIFY(tabTo(QStringLiteral("领取 新手礼包")));
        press(Qt::Key_Enter);
        QTRY_VERIFY(toasts.texts.contains(QStringLiteral("礼包领取成功，兑换码---A7K2-9QX3")));
        const TestPeer::Request claim = m_peer->first(QStringLiteral("getcard"));
        QCOMPARE(claim.value(QStringLiteral("cardid")), QStringLiteral("501"));
        QCOMPARE(claim.value(QStringLiteral("token")), QStringLiteral("tok-k"));

        // Go back.
        press(Qt::Key_Escape);
        QTRY_COMPARE(depth(QStringLiteral("stack2")), 1);

        // Log out: Escape closes the question first and nothing happens; Enter on its
        // focused "确认" logs out.
        press(Qt::Key_4, Qt::ControlModifier);
        QVERIFY(tabTo(QStringLiteral("退出")));
        press(Qt::Key_Return);
        QTRY_COMPARE(focusedName(), QStringLiteral("确认"));
        press(Qt::Key_Tab); // the question keeps the keyboard to itself
        QCOMPARE(focusedName(), QStringLiteral("取消"));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("确认"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(focusedName(), QStringLiteral("退出"));
        QVERIFY(TempData::getuserdata().has_value());
        press(Qt::Key_Return);
        QTRY_COMPARE(focusedName(), QStringLiteral("确认"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!TempData::getuserdata().has_value());
    }

    void backClosesWhatIsOnTopFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void backClosesWhatIsOnTopFirst()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto back = [&] { press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        // A pushed page with a screenshot opened full screen over it: the picture goes first,
        // then the page.
        QJsonObject game = Game;
        game.insert(QStringLiteral("screenshot1"), QStringLiteral("http://127.0.0.1:1/s1.png"));
        m_peer->respond(QStringLiteral("gameinfo"), Response::ok(game));
        press(Qt::Key_1, Qt::ControlModifier);
        m_app->navigator()->openGameDetail(QStringLiteral("12"), QString(), QStringLiteral("星海远征"));
        QTRY_COMPARE(depth(QStringLiteral("stack0")), 2);
        QTRY_VERIFY(tabTo(QStringLiteral("截图 1")));
        press(Qt::Key_Return);
        QTRY_VERIFY(covering());
        QTRY_COMPARE(focusedName(), QStringLiteral("关闭图片"));
        back();
        QTRY_VERIFY(!covering());
        QCOMPARE(depth(QStringLiteral("stack0")), 2);
        QCOMPARE(focusedName(), QStringLiteral("截图 1"));

        // A presented screen over another tab: the tabs under it do not switch.
        press(Qt::Key_4, Qt::ControlModifier);
        QVERIFY(tabTo(QStringLiteral("未登录")));
        press(Qt::Key_Return);
        QTRY_VERIFY(covering());
        press(Qt::Key_1, Qt::ControlModifier); // the tabs are under the screen: nothing changes
        QCOMPARE(tab(), 3);
        back();
        QTRY_VERIFY(!covering());
        QCOMPARE(focusedName(), QStringLiteral("未登录")); // where the keyboard was before
        QCOMPARE(depth(QStringLiteral("stack0")), 2);
        press(Qt::Key_1, Qt::ControlModifier);
        back();
        QTRY_COMPARE(depth(QStringLiteral("stack0")), 1);
        back(); // nothing left to close
        QCOMPARE(depth(QStringLiteral("stack0")), 1);
    }

    void tabsSwitchWithCtrlAndAFigure()
    {
        for (const int index : {1, 3, 2, 0}) {
            press(Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
            QCOMPARE(tab(), index);
        }
    }

    // Each change of screen is heard as the title of the page that comes into view: a pushed
    // page (once its title has arrived), the page gone back to, the tab switched to, a screen
    // presented over the tabs and the one under it when it closes.
    void eachScreenThatComesIntoViewIsHeard()
    {
        // The first screen's line was said as the tabs were built, before listening here.
        const auto linesShown = [this] {
            QStringList shown;
            for (QQuickItem *line : QmlScene::findAllUnder(window()->contentItem(), QStringLiteral("announcement"))) {
                if (line->isVisible())
                    shown.append(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name));
            }
            return shown;
        };
        QTRY_COMPARE(linesShown(), QStringList{QStringLiteral("游戏")});
        HeardNotifications screenReader(window()->contentItem());
        m_peer->respond(QStringLiteral("gameinfo"), Response::ok(Game));
        const auto loginOnMine = [this] {
            QObject *mine = Launched::vcOf(m_app->top(QStringLiteral("stack3")));
            QVERIFY(QMetaObject::invokeMethod(mine, "to_login"));
        };
        const QList<std::pair<std::function<void()>, QString>> steps{
            {[this] { m_app->navigator()->openGameDetail(QStringLiteral("12"), QString(), QString()); },
             QStringLiteral("星海远征")}, // once the page's reply has named the game
            {[this] { press(Qt::Key_Escape); }, QStringLiteral("游戏")},
            {[this] { press(Qt::Key_2, Qt::ControlModifier); }, QStringLiteral("开服")},
            {[this] { press(Qt::Key_3, Qt::ControlModifier); }, QStringLiteral("搜索")},
            {[this] { press(Qt::Key_4, Qt::ControlModifier); }, QStringLiteral("我的")},
            {loginOnMine, QStringLiteral("登录")},
            {[this] { press(Qt::Key_Escape); }, QStringLiteral("我的")},
            {[this] { press(Qt::Key_1, Qt::ControlModifier); }, QStringLiteral("游戏")},
        };
        for (const auto &[act, title] : steps) {
            const qsizetype before = screenReader.heard().size();
            act();
            QTRY_COMPARE(screenReader.heard().mid(before), QStringList{title});
        }
    }

    void f5RefreshesTheListShown()
    {
        press(Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(m_peer->apis().contains(QStringLiteral("kaifubiao")));
        QVERIFY(m_peer->nothingMoreArrives()); // the tab's first page is in; nothing asks again by itself
        m_peer->requests.clear();
        press(Qt::Key_F5);
        QTRY_VERIFY(m_peer->apis().contains(QStringLiteral("kaifubiao")));
    }
};

QTEST_MAIN(KeyboardPathTest)
#include "tst_keyboard_path.moc"
