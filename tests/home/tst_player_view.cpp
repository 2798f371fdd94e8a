// The H5 player's view with its real web view: the address it loads, and leaving the way
// it came (popped when pushed, dismissed when presented), the web view going with it.
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "app/kit/OverlayCenter.h"
#include "service/AppConfig.h"
#include "store/GameModel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <QtWebView/QtWebView>

// The Kit and Home QML modules are linked statically; importing their plugins here lets the
// scenes' "import Ovenda.Kit" and "import Ovenda.Home" resolve.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)

class PlayerViewTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // One engine serves every test function; initTestCase adds qrc:/ to its import path once, so
    // each QmlScene built on it finds the modules.
    QQmlEngine m_engine;

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }
    // init runs before each test function, so the channel that
    // playerLoadsTheGameAddressInItsWebView sets does not carry into the next test.
    void init() { m_env.useChannel(QString()); }

    void playerLeavesTheWayItCame()
    {
        // The leave-confirmation alert that the back button raises is checked and answered through
        // this instance.
        OverlayCenter overlays;
        QmlScene scene(&m_engine);
        // The Navigator's closeRequested handler tells the two ways in apart: the instance stored
        // in presented bumps dismissed, and any other screen is popped off the stack.
        QVERIFY(scene.load(R"(
import QtQuick
import Ovenda.Kit
import Ovenda.Home
Item {
    id: root
    property int dismissed: 0
    property alias stack: stack
    property Item presented: null
    BaseNavVC { id: stack; anchors.fill: parent; initialItem: Item {} }
    // Stands where the shell stands: a presented player is dismissed, a pushed one popped.
    Navigator {
        id: navigator
        onCloseRequested: screen => { if (screen === root.presented) root.dismissed++; else stack.pop() }
    }
    Component { id: player; PlayH5GameView {} }
    function pushPlayer(game) { return stack.push(player, { gameModel: game, navigator: navigator }) }
    function presentPlayer(game) {
        presented = player.createObject(root, { gameModel: game, navigator: navigator })
        return presented
    }
})"));
        // The gamename becomes the page title, and h5url is the address the web view is given.
        const QVariant game = QVariant::fromValue(
            GameModel::modelWithDict({{"gamename", "泡泡龙"}, {"h5url", "http://127.0.0.1:1/g.html"}}));
        QVariant page;
        QVERIFY(
            QMetaObject::invokeMethod(scene.root(), "pushPlayer", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, game)));
        auto *pushed = page.value<QQuickItem *>();
        QVERIFY(pushed);
        QCOMPARE(pushed->property("title").toString(), QStringLiteral("泡泡龙"));
        // The web view can appear after push returns, so wait for it. The QPointer turns null once
        // that view is destroyed, which the last check of the pushed case relies on.
        QTRY_VERIFY(QmlScene::findUnder(pushed, QStringLiteral("webView")));
        const QPointer<QQuickItem> web = QmlScene::findUnder(pushed, QStringLiteral("webView"));
        QQuickItem *back = QmlScene::findUnder(pushed, QStringLiteral("backButton"));
        QCOMPARE(QRectF(back->position(), back->size()), QRectF(10, 30, 30, 30));
        QQuickItem *stack = scene.root()->property("stack").value<QQuickItem *>();
        // Depth 2 is the stack's initial empty Item plus the player.
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QQuickItem *stackView = QmlScene::findUnder(stack, QStringLiteral("stack"));
        QTRY_VERIFY(!stackView->property("busy").toBool()); // the push transition has ended
        // Back does not leave at once: it opens an alert. Choosing action 1 keeps the player, so
        // the depth stays at 2.
        scene.click(back);
        QVERIFY(overlays.alertVisible());
        overlays.chooseAlertAction(1); // 再玩会儿
        QCOMPARE(stack->property("depth").toInt(), 2);
        scene.click(back);
        // Action 0 confirms, closeRequested reaches the Navigator, and the pop brings the depth
        // back to 1.
        overlays.chooseAlertAction(0); // 执意离去
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY2(!web, "the web view goes with the player");

        QVERIFY(QMetaObject::invokeMethod(scene.root(), "presentPlayer", Q_RETURN_ARG(QVariant, page),
                                          Q_ARG(QVariant, game)));
        auto *presented = page.value<QQuickItem *>();
        // createObject gives the presented player no size, so it takes the root's size; this
        // places the back button inside the scene before the click.
        presented->setSize(scene.root()->size());
        scene.click(QmlScene::findUnder(presented, QStringLiteral("backButton")));
        overlays.chooseAlertAction(0);
        // The same confirmation ends in the dismissed counter, not in a pop.
        QCOMPARE(scene.root()->property("dismissed").toInt(), 1);
    }

    void playerLoadsTheGameAddressInItsWebView()
    {
        // The channel is set before the scene loads, and the loaded address carries the tgid query
        // parameter checked below.
        m_env.useChannel(QStringLiteral("1234"));
        QmlScene scene(&m_engine);
        const QVariant game = QVariant::fromValue(GameModel::modelWithDict({{"h5url", "http://127.0.0.1:1/g.html"}}));
        // gameModel goes in as an initial property, so it is already set when the view is created.
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Home\n"
                           "PlayH5GameView { width: 375; height: 667; navigator: Navigator {} }",
                           {{QStringLiteral("gameModel"), game}}));
        QQuickItem *web = scene.find(QStringLiteral("webView"));
        QVERIFY(web);
        QCOMPARE(web->property("url").toUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/g.html?tgid=1534")));
        // The web view fills the whole 375 by 667 player.
        QCOMPARE(web->size(), QSizeF(375, 667));
    }
};

// QtWebView::initialize has to run before QGuiApplication exists, so this main is written out by
// hand instead of using QTEST_MAIN.
int main(int argc, char *argv[])
{
    QtWebView::initialize(); // before the application object, as the web view requires
    QGuiApplication app(argc, argv);
    PlayerViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_view.moc"
