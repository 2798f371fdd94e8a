// The player program's view with its real web view: the address it loads, the back button
// and the question before leaving (by keys too), and the navigation bar of a game played from a
// pushed page.
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "app/kit/OverlayCenter.h"
#include "player/H5PlayerVC.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <QtWebView/QtWebView>

// These statically linked QML plugins are imported so that Ovenda.Player and the kit types it uses
// resolve in the test's engines.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_PlayerPlugin)

namespace {
// The tests only compare the web view's url and layout, so nothing has to answer at this address.
const QUrl Address(QStringLiteral("http://127.0.0.1:1/g.html?tgid=1534"));

// Builds QML source for a 375×667 PlayerView. The title is pasted between quotes unescaped, so it
// must hold no quote or backslash. The tests below show that an empty title keeps the navigation
// bar hidden and a non-empty one shows it.
QByteArray playerView(const QByteArray &title)
{
    return "import QtQuick\nimport Ovenda.Player\nPlayerView { width: 375; height: 667; title: \"" + title + "\" }";
}
} // namespace

class PlayerViewTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Shared by the QmlScene tests. The keyboard test builds its own engine so that no alert from
    // another test stays on its overlay layer.
    QQmlEngine m_engine;

private Q_SLOTS:
    // Adds qrc:/ as an import path so the module's QML files in the resources are found.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void playerLoadsTheAddressItIsGiven()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(playerView(""), {{QStringLiteral("address"), Address}}));
        QQuickItem *web = scene.find(QStringLiteral("webView"));
        QVERIFY(web);
        QCOMPARE(web->property("url").toUrl(), Address);
        QCOMPARE(web->size(), QSizeF(375, 667));
        // With no title there is no bar, so the web view fills the view and the back button sits
        // 30×30 at scene position (10, 30).
        QVERIFY(!scene.find(QStringLiteral("navigationBar"))->isVisible());
        QQuickItem *back = scene.find(QStringLiteral("backButton"));
        QCOMPARE(QRectF(back->mapToScene(QPointF(0, 0)), back->size()), QRectF(10, 30, 30, 30));
    }

    void backButtonAsksBeforeLeaving()
    {
        OverlayCenter overlays;
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(playerView(""), {{QStringLiteral("address"), Address}}));
        // The old-style SIGNAL macro is used because the root is a QML type with no C++ signal
        // pointer.
        QSignalSpy closed(scene.root(), SIGNAL(closed()));
        QQuickItem *back = scene.find(QStringLiteral("backButton"));
        scene.click(back);
        // The first tap only raises the question. Action 1 keeps playing with no close, and a
        // second tap answered with action 0 closes exactly once.
        QVERIFY(overlays.alertVisible());
        overlays.chooseAlertAction(1); // 再玩会儿
        QCOMPARE(closed.size(), 0);
        scene.click(back);
        overlays.chooseAlertAction(0); // 执意离去
        QCOMPARE(closed.size(), 1);
    }

    // Played from the H5 detail page's "开始玩": under a navigation bar with the game's name,
    // whose back control leaves at once, without the question.
    void pushedPlayerStandsUnderTheNavigationBar()
    {
        OverlayCenter overlays;
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(playerView("泡泡龙"), {{QStringLiteral("address"), Address}}));
        QQuickItem *bar = scene.find(QStringLiteral("navigationBar"));
        QVERIFY(bar->isVisible());
        QCOMPARE(scene.find(QStringLiteral("navTitle"))->property("text").toString(), QStringLiteral("泡泡龙"));
        QQuickItem *web = scene.find(QStringLiteral("webView"));
        // With a bar of height h, the web view starts at y = h and is 667 − h high. The back
        // button keeps its (10, 30) offset, now measured from the bar's bottom.
        QCOMPARE(web->mapToScene(QPointF(0, 0)), QPointF(0, bar->height()));
        QCOMPARE(web->size(), QSizeF(375, 667 - bar->height()));
        QQuickItem *back = scene.find(QStringLiteral("backButton"));
        QCOMPARE(back->mapToScene(QPointF(0, 0)), QPointF(10, bar->height() + 30));

        QSignalSpy closed(scene.root(), SIGNAL(closed()));
        // The bar's own back control closes at once, and the check on the next line shows no alert
        // was raised.
        scene.click(scene.find(QStringLiteral("navBack")));
        QCOMPARE(closed.size(), 1);
        QVERIFY(!overlays.alertVisible());
    }

    // Each row gives the alert action index to choose and how many times leave must then be
    // emitted.
    void leavingAsksFirst_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("leaves");
        QTest::newRow("执意离去") << 0 << 1;
        QTest::newRow("再玩会儿") << 1 << 0;
    }

    void leavingAsksFirst()
    {
        QFETCH(int, action);
        QFETCH(int, leaves);
        OverlayCenter overlays;
        // The view controller is used without QML. Its alert is read back through the
        // OverlayCenter made on the line before.
        H5PlayerVC player;
        QSignalSpy leaving(&player, &H5PlayerVC::leave);
        player.backTapped();
        QVERIFY(overlays.alertVisible());
        QCOMPARE(overlays.alertTitle(), QStringLiteral("提示"));
        QCOMPARE(overlays.alertMessage(), QStringLiteral("您确定要退出游戏吗？"));
        QCOMPARE(overlays.alertActions(), (QStringList{"执意离去", "再玩会儿"}));
        overlays.chooseAlertAction(action);
        // Either answer dismisses the alert. Only action 0 emits leave.
        QVERIFY(!overlays.alertVisible());
        QCOMPARE(leaving.size(), leaves);
    }

    // By keys alone: Escape asks to leave; with the question up Escape closes it and the game
    // goes on; the question takes the keyboard on "再玩会儿", and Shift+Tab then Enter leave.
    void escapeAsksToLeaveAndTheQuestionAnswersByKeys()
    {
        QmlScene::failOnOurQmlWarnings();
        QQmlEngine engine; // its own overlay layer, with no alert of another test
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Ovenda.Player\nPlayerWindow { width: 375; height: 667 }",
                          QUrl(QStringLiteral("qrc:/test/PlayerWindow.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("address"), Address}})));
        QVERIFY2(window, qPrintable(component.errorString()));
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The player view is taken as the first child of the window's content item, which depends
        // on how PlayerWindow orders its items.
        QQuickItem *view = window->contentItem()->childItems().constFirst();
        QSignalSpy closed(view, SIGNAL(closed()));
        QQuickItem *alert = QmlScene::findUnder(window->contentItem(), QStringLiteral("alert"));
        // Finds focused buttons by their accessible name, which is their label. It yields empty
        // text when nothing has focus or the item has no accessible interface.
        const auto focusedName = [&window] {
            QQuickItem *item = window->activeFocusItem();
            QAccessibleInterface *element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
            return element ? element->text(QAccessible::Name) : QString();
        };

        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_VERIFY(alert->isVisible());
        // Polled, because the alert takes keyboard focus through the event loop after it appears.
        QTRY_COMPARE(focusedName(), QStringLiteral("再玩会儿"));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!alert->isVisible());
        QCOMPARE(closed.size(), 0);

        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_COMPARE(focusedName(), QStringLiteral("再玩会儿"));
        QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QStringLiteral("执意离去"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        // Return activates the focused 执意离去, which closes the view once.
        QCOMPARE(closed.size(), 1);
    }

    // The player is destroyed while its question is still up. Answering afterwards must still
    // close the alert and must not reach the destroyed player.
    void anAlertAnsweredAfterThePlayerIsGoneDoesNothing()
    {
        OverlayCenter overlays;
        {
            H5PlayerVC player;
            player.backTapped();
        }
        overlays.chooseAlertAction(0);
        QVERIFY(!overlays.alertVisible());
    }
};

int main(int argc, char *argv[])
{
    // Both this attribute and QtWebView::initialize must come before QGuiApplication, because the
    // web view needs shared OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize(); // before the application object, as the web view requires
    QGuiApplication app(argc, argv);
    PlayerViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_view.moc"
