// A whole visit by keys alone, on the app's real window against the scripted peer: log in
// from the profile, search a game, open it, claim a pack, go back, log out; with the
// shortcuts on the way (Ctrl+1…4, Ctrl+F, F5, Escape and Alt+Left closing what is on top
// first), and each change of screen heard by screen readers.
#include "HeardNotifications.h"
#include "Launched.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/platform/AppLanguage.h"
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

const QJsonObject OtherGame{{"id", "15"},           {"gameid", "1010"},      {"gamename", "魔法学院"},
                            {"genre_name", "角色"}, {"app_discount", "4.2"}, {"client_type", "2"},
                            {"gamedes", "学习魔法"}};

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
    QString focusedText(QAccessible::Text text) const
    {
        QQuickItem *item = window()->activeFocusItem();
        QAccessibleInterface *element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return element ? element->text(text) : QString();
    }
    QString focusedName() const { return focusedText(QAccessible::Name); }
    // Presses the key; the focus then settles on something shown that a screen reader can
    // name, never on nothing or on a control hidden under another tab or page (each key that
    // leaves it elsewhere is noted, and fails the test).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window(), key, modifiers);
        if (!QTest::qWaitFor([this] { return focusShown(); }, 3000))
            m_focusLost.append(QStringLiteral("after %1: the focus is on %2")
                                   .arg(QKeySequence(int(key) | int(modifiers)).toString(), focusDescribed()));
    }
    // The focused item is shown, inside the window, and a screen reader can name it.
    bool focusShown() const
    {
        QQuickItem *item = window()->activeFocusItem();
        if (!item || item == window()->contentItem() || !item->isVisible() || focusedName().trimmed().isEmpty())
            return false;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.intersects(QRectF(QPointF(0, 0), window()->size()));
    }
    QString focusDescribed() const
    {
        QQuickItem *item = window()->activeFocusItem();
        if (!item)
            return QStringLiteral("nothing");
        return QStringLiteral("%1 \"%2\" (%3)")
            .arg(QString::fromLatin1(item->metaObject()->className()), focusedName(),
                 item->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    QStringList m_focusLost;
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }
    // Presses Tab until the control named `name` has the focus; false when Tab goes round the
    // window without reaching it.
    bool tabTo(const QString &name)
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
    // A fresh user's app, on its tabs, or on the guide of a first start; the home tab's first
    // page holds two games.
    bool start(bool guide)
    {
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        if (guide) // the settings file's place is fixed for the process: the key is forgotten instead
            QSettings(AppSettings::fileName(), QSettings::IniFormat).remove(QStringLiteral("isFirstOpen"));
        else
            AppSettings::markOpened();
        m_peer = TestPeer::startServing();
        if (!m_peer)
            return false;
        m_peer->setDefault(Response::ok(QJsonValue()));
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(QJsonArray{Game, OtherGame}));
        m_peer->respond(
            QStringLiteral("indexlunbo"),
            Response::ok(QJsonArray{QJsonObject{{"pic", ""}}, QJsonObject{{"pic", ""}}, QJsonObject{{"pic", ""}}}));
        m_app = std::make_unique<Launched>(m_env->context());
        if (!m_app->launch->run())
            return false;
        window()->requestActivate();
        return QTest::qWaitForWindowActive(window());
    }

    void init() { QVERIFY(start(false)); }
    void cleanup()
    {
        const QStringList lost = std::exchange(m_focusLost, {});
        m_app.reset();
        m_peer.reset();
        m_env.reset();
        AppLanguage::use(AppLanguage::Language::SimplifiedChinese);
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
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

        // Open it: the row reads as the game's name, then its genre, discount and description.
        m_peer->respond(QStringLiteral("gameinfo"), Response::ok(Game));
        m_peer->respond(QStringLiteral("cardlist"), Response::ok(twoGifts()));
        QTRY_VERIFY(tabTo(QStringLiteral("星海远征")));
        QCOMPARE(focusedText(QAccessible::Description), QStringLiteral("策略，3.5折，驾驶星舰"));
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
        QTRY_COMPARE(focusedName(), QStringLiteral("关闭图片 1"));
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

    // The keyboard goes into the tab shown, and comes back to where it was in a tab left
    // before: a key never acts on a tab that is not shown.
    void ctrlAndAFigureTakeTheKeyboardIntoTheTabShown()
    {
        QTRY_COMPARE(m_app->find(QStringLiteral("gameList"))->property("count").toInt(), 2);
        QVERIFY(tabTo(QStringLiteral("魔法学院")));
        press(Qt::Key_2, Qt::ControlModifier);
        QVERIFY(m_app->find(QStringLiteral("stack1"))->isAncestorOf(window()->activeFocusItem()));
        press(Qt::Key_3, Qt::ControlModifier);
        QVERIFY(m_app->find(QStringLiteral("stack2"))->isAncestorOf(window()->activeFocusItem()));
        QVERIFY(tabTo(QStringLiteral("H5dov")));
        press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(focusedName(), QStringLiteral("魔法学院"));
        m_peer->respond(QStringLiteral("gameinfo"), Response::ok(OtherGame));
        press(Qt::Key_Return);
        QTRY_COMPARE(depth(QStringLiteral("stack0")), 2);
        QTRY_COMPARE(m_peer->first(QStringLiteral("gameinfo")).value(QStringLiteral("id")), QStringLiteral("15"));
        QCOMPARE(m_app->top(QStringLiteral("stack2"))->property("vc").value<QObject *>()->property("segment").toInt(),
                 0);
    }

    // Tab and Shift+Tab go round the same controls in opposite orders: the bars, the rows
    // and the tab bar alike.
    void tabGoesRoundEveryControlBothWays()
    {
        QTRY_COMPARE(m_app->find(QStringLiteral("gameList"))->property("count").toInt(), 2);
        QTRY_COMPARE(m_app->find(QStringLiteral("banner"))->property("pictures").toStringList().size(), 3);
        const auto round = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QStringList names;
            QList<QQuickItem *> reached;
            press(key, modifiers);
            for (int presses = 0; presses < 80 && !reached.contains(window()->activeFocusItem()); ++presses) {
                reached.append(window()->activeFocusItem());
                names.append(focusedName());
                press(key, modifiers);
            }
            // From the same control, to be compared as one circle.
            const qsizetype start = names.indexOf(QStringLiteral("分享"));
            return start < 0 ? names : names.mid(start) + names.first(start);
        };
        const QStringList forward = round(Qt::Key_Tab, Qt::NoModifier);
        for (const QString &control :
             {QStringLiteral("搜索"), QStringLiteral("分享"), QStringLiteral("手游"), QStringLiteral("星海远征"),
              QStringLiteral("魔法学院"), QStringLiteral("游戏"), QStringLiteral("开服"), QStringLiteral("我的")})
            QVERIFY2(forward.contains(control), qPrintable(forward.join(QLatin1String(" → "))));
        QVERIFY2(forward.indexOf(QStringLiteral("星海远征")) < forward.indexOf(QStringLiteral("游戏")),
                 qPrintable(forward.join(QLatin1String(" → "))));
        QVERIFY2(forward.indexOf(QStringLiteral("横幅 1/3")) == forward.indexOf(QStringLiteral("H5dov")) + 1,
                 qPrintable(forward.join(QLatin1String(" → "))));
        QStringList backward = round(Qt::Key_Backtab, Qt::ShiftModifier);
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, forward);
    }

    // Back puts the keyboard on the row that opened the page, so the list is gone on from there.
    void goingBackReturnsToTheRowOpened()
    {
        m_peer->respond(QStringLiteral("gameinfo"), Response::ok(OtherGame));
        QTRY_COMPARE(m_app->find(QStringLiteral("gameList"))->property("count").toInt(), 2);
        QVERIFY(tabTo(QStringLiteral("魔法学院")));
        press(Qt::Key_Return);
        QTRY_COMPARE(depth(QStringLiteral("stack0")), 2);
        QVERIFY(m_app->top(QStringLiteral("stack0"))->isAncestorOf(window()->activeFocusItem())
                || m_app->find(QStringLiteral("stack0"))->isAncestorOf(window()->activeFocusItem()));
        press(Qt::Key_Escape);
        QTRY_COMPARE(depth(QStringLiteral("stack0")), 1);
        QCOMPARE(focusedName(), QStringLiteral("魔法学院"));
        press(Qt::Key_Backtab);
        QVERIFY(focusedName().endsWith(QStringLiteral("星海远征"))); // the row above's button
    }

    // A search sends the keyboard to its first result, in a list that says how many there are.
    void aSearchTakesTheKeyboardToItsResults()
    {
        QTRY_VERIFY(!m_app->find(QStringLiteral("stack0"))->property("busy").toBool());
        press(Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(focusedName(), QStringLiteral("请输入搜索内容"));
        type("mofa");
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(QJsonArray{OtherGame}).heldBack());
        press(Qt::Key_Return);
        QTRY_COMPARE(m_peer->apis().count(QStringLiteral("gamelist")), 2); // the home tab's, then the search
        QQuickItem *results = m_app->find(QStringLiteral("gameTableview"));
        QVERIFY(results->hasActiveFocus());
        m_peer->release();
        QTRY_COMPARE(focusedName(), QStringLiteral("魔法学院"));
        QCOMPARE(QAccessible::queryAccessibleInterface(results)->text(QAccessible::Name),
                 QStringLiteral("搜索结果，共 1 个"));
    }

    // The guide's button reads as it is drawn, its pictures as their words; once the tabs
    // are shown, the keyboard is in them and the guide is off the Tab path.
    void theGuideHandsTheKeyboardToTheTabs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("zh_CN") << int(AppLanguage::Language::SimplifiedChinese)
                               << QStringList{"海量手游 折扣畅玩", "H5小游戏 即点即玩", "礼包开服 一手掌握",
                                              "立即体验"};
        QTest::newRow("en") << int(AppLanguage::Language::English)
                            << QStringList{"Loads of mobile games at a discount", "H5 games: tap and play",
                                           "Gift packs and new servers at a glance", "Try it now"};
    }
    void theGuideHandsTheKeyboardToTheTabs()
    {
        QFETCH(int, language);
        QFETCH(QStringList, words);
        cleanup();
        QVERIFY(AppLanguage::use(AppLanguage::Language(language)));
        QVERIFY(start(true));
        QStringList heard; // each picture's headline, with the line under it
        const std::function<void(QQuickItem *)> listen = [&](QQuickItem *item) {
            QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
            if (element && element->role() == QAccessible::Graphic
                && !element->text(QAccessible::Description).isEmpty())
                heard.append(element->text(QAccessible::Name));
            for (QQuickItem *child : item->childItems())
                listen(child);
        };
        listen(m_app->find(QStringLiteral("guidePages")));
        press(Qt::Key_Tab);
        heard.append(focusedName());
        QCOMPARE(heard, words);
        press(Qt::Key_Return);
        QTRY_VERIFY(m_app->mainView());
        QVERIFY(m_app->find(QStringLiteral("stack0"))->isAncestorOf(window()->activeFocusItem()));
        QVERIFY(!tabTo(words.last()));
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
        press(Qt::Key_Tab); // a keyboard user's visit: the keyboard is in the app from here on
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
