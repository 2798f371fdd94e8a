// The mobile game's detail page as drawn: a long description pushes everything below it
// down and the whole page still scrolls into view; the badge follows the name; a
// screenshot opens the viewer there; "领取" reaches the claim; the download button shows
// the game's download.
#include "QmlScene.h"
#include "RefusingPort.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/kit/FileDownloads.h"
#include "app/kit/OverlayCenter.h"
#include "discover/GameDetailVC.h"
#include "service/ServerController.h"
#include "store/TempData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

// Loads GameDetailView into a QmlScene at 375 × 667 and checks the page as drawn. Item positions
// are read in the scroll view's content coordinates, taps go through QmlScene::click or raw mouse
// events, and the page's GameDetailVC is reached through the view's vc property. openPage queues
// the gameinfo and cardlist answers, loads the view and waits until the controller reports built,
// returning null on either failure so each test can QVERIFY it. Each test starts logged out with a
// fresh TestPeer, and download tests remove game 1007 from FileDownloads through a scope guard.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)

namespace {
// Three screenshots and no icon; the name and description are what tests vary to move the layout.
QJsonObject game(const QString &name, const QString &description)
{
    return {{"id", "12"},
            {"gameid", "1007"},
            {"gamename", name},
            {"app_discount", "3.5"},
            {"genrename", "策略"},
            {"gamedes", description},
            {"screenshot1", "http://127.0.0.1:1/s1.png"},
            {"screenshot2", "http://127.0.0.1:1/s2.png"},
            {"screenshot3", "http://127.0.0.1:1/s3.png"}};
}

QJsonObject twoGifts()
{
    // The packs carry no gameid; only their names are drawn in these tests.
    return {{"list", QJsonArray{QJsonObject{{"cardid", "501"}, {"cardname", "新手礼包"}, {"gamename", "星海远征"}},
                                QJsonObject{{"cardid", "502"}, {"cardname", "至尊礼包"}, {"gamename", "星海远征"}}}}};
}

// Where an item lies in the page's scrolled content.
qreal contentY(QQuickItem *item, QQuickItem *scroll)
{
    // Maps the item's origin into the Flickable's content item, which moves with scrolling, so the
    // value stays the same however far the page is scrolled.
    auto *content = scroll->property("contentItem").value<QQuickItem *>();
    return item->mapToItem(content, QPointF()).y();
}
} // namespace

class GameDetailViewTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;
    QQmlEngine m_engine;

    // Opens the page for a game and waits until it is built.
    std::unique_ptr<QmlScene> openPage(const QJsonObject &record)
    {
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(record));
        m_peer->respond(QStringLiteral("cardlist"), TestPeer::Response::ok(twoGifts()));
        auto scene = std::make_unique<QmlScene>(&m_engine);
        // gid 12 matches the queued record, while the empty gameid and gamename leave the page to
        // take both from the answer.
        if (!scene->load("import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Discover\nGameDetailView { width: 375; "
                         "height: 667; gid: \"12\"; gameid: \"\"; gamename: \"\"; navigator: Navigator {} }"))
            return nullptr;
        auto *vc = scene->root()->property("vc").value<GameDetailVC *>();
        // qWaitFor gives up after its default five seconds, and the null result then fails the
        // caller's QVERIFY.
        if (!QTest::qWaitFor([vc] { return vc->built(); }))
            return nullptr;
        return scene;
    }

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void init()
    {
        m_env.restart(); // logged out, as at a new start
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
    }

    // Opened without the service, the page shows the game as last seen, and the navigation
    // bar's offline bar says so; once the service answers anything, the page asks again and
    // the bar goes.
    void aStoredPageShowsTheBarUnderTheNavigationBar()
    {
        // A first page is opened while the service answers, so the game is there to be shown
        // later; the scene is dropped once the check is done.
        QVERIFY(openPage(game(QStringLiteral("星海远征"), QStringLiteral("短"))));
        RefusingPort refusing;
        // Requests to the refusing port fail, so the second page can only show the game as already
        // seen.
        TestEnvironment::useService(refusing.url(), 2000);
        QmlScene scene(&m_engine);
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Discover\nBaseNavVC { width: 375; "
                           "height: 667; initialItem: GameDetailView { gid: \"12\"; gameid: \"\"; gamename: \"\"; "
                           "navigator: Navigator {} } }"));
        QQuickItem *bar = scene.find(QStringLiteral("navOfflineBar"));
        QTRY_VERIFY(bar->isVisible());
        // The bar sits right under a navigation bar 64 tall, full width and 24 tall.
        QCOMPARE(QRectF(bar->mapToScene({}), bar->size()), QRectF(0, 64, 375, 24));
        QVERIFY(QmlScene::findUnder(bar, QStringLiteral("offlineText"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("网络不可用，显示的是 ")));
        QCOMPARE(scene.find(QStringLiteral("navTitle"))->property("text").toString(), QStringLiteral("星海远征"));

        TestEnvironment::useService(m_peer->url(), 2000);
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(game(QStringLiteral("星海远征"), {})));
        m_peer->respond(QStringLiteral("cardlist"), TestPeer::Response::ok(twoGifts()));
        m_peer->respond(QStringLiteral("getversion"), TestPeer::Response::ok(QJsonObject()));
        // getVersion is called with empty callbacks only to produce one successful exchange with
        // the service.
        ServerController::getVersion(nullptr, {}, {});
        QTRY_VERIFY(!bar->isVisible());
        // On hiding, the bar also collapses to zero height instead of keeping its space.
        QCOMPARE(bar->height(), 0.0);
        // The page asks again for both parts; the second may still be on its way when the bar goes.
        QTRY_COMPARE(m_peer->apis(), QStringList({"gameinfo", "cardlist", "getversion", "gameinfo", "cardlist"}));
    }

    void longDescriptionPushesEverythingDown()
    {
        const auto shortPage = openPage(game(QStringLiteral("星海远征"), QStringLiteral("驾驶星舰")));
        QVERIFY(shortPage);
        // Taller than the text-measuring helper's 1000-point limit.
        const auto longPage = openPage(game(QStringLiteral("星海远征"), QString(3000, QChar(0x661f))));
        QVERIFY(longPage);

        auto layout = [](QmlScene &scene) {
            QQuickItem *scroll = scene.find(QStringLiteral("mainScroll"));
            QHash<QString, qreal> at;
            for (const char *name : {"description", "downloadButton", "screenshotStrip", "giftTitle", "giftRow1"})
                at.insert(QLatin1String(name), contentY(scene.find(QLatin1String(name)), scroll));
            at.insert(QStringLiteral("descriptionHeight"), scene.find(QStringLiteral("description"))->height());
            at.insert(QStringLiteral("contentHeight"), scroll->property("contentHeight").toReal());
            return at;
        };
        const auto before = layout(*shortPage);
        const auto after = layout(*longPage);
        // grown is how much taller the description became. Every item below it, and the content
        // height, must move by exactly that amount, so none of them sits at a fixed position.
        const qreal grown = after["descriptionHeight"] - before["descriptionHeight"];
        QVERIFY2(after["descriptionHeight"] > 1000, "the whole description is laid out");
        for (const char *name : {"downloadButton", "screenshotStrip", "giftTitle", "giftRow1", "contentHeight"})
            QCOMPARE(after[QLatin1String(name)], before[QLatin1String(name)] + grown);
        // The download button starts 5 below the description's bottom, and giftRow1 starts 20 + 70
        // = 90 below the gift title.
        QCOMPARE(after["downloadButton"], after["description"] + after["descriptionHeight"] + 5);
        QCOMPARE(after["giftRow1"], after["giftTitle"] + 20 + 70);

        // Scrolled to the end, the last gift row is on screen in full.
        QQuickItem *scroll = longPage->find(QStringLiteral("mainScroll"));
        // contentHeight minus the view's height is the furthest the content can scroll.
        scroll->setProperty("contentY", after["contentHeight"] - scroll->height());
        QQuickItem *lastRow = longPage->find(QStringLiteral("giftRow1"));
        const QRectF onScreen = lastRow->mapRectToItem(longPage->root(), QRectF(QPointF(), lastRow->size()));
        QVERIFY2(onScreen.bottom() <= longPage->root()->height() && onScreen.top() >= 0, "last row reachable");
    }

    void badgeFollowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << "龙城";
        QTest::newRow("very long") << QString(60, QChar(0x9f99));
    }

    void badgeFollowsTheName()
    {
        QFETCH(QString, name);
        const auto page = openPage(game(name, QStringLiteral("驾驶星舰")));
        QVERIFY(page);
        QQuickItem *label = page->find(QStringLiteral("gameName"));
        QQuickItem *badge = page->find(QStringLiteral("discountBadge"));
        // The badge starts 5 after the label's right edge. With a 60-character name the label
        // cannot take the full width, or the badge would leave the 375-wide page.
        QCOMPARE(badge->x(), label->x() + label->width() + 5);
        QVERIFY2(badge->x() + badge->width() <= page->root()->width(), "the badge stays on screen");
        QCOMPARE(page->find(QStringLiteral("discount"))->property("text").toString(), QStringLiteral("3.5折"));
    }

    void screenshotsInTheirPlacesAndTheViewerOpensOnTheTappedOne()
    {
        const auto page = openPage(game(QStringLiteral("星海远征"), QStringLiteral("驾驶星舰")));
        QVERIFY(page);
        // Four 10-point gaps around three equal shots give (375 − 40) / 3 ≈ 111.67 each. Shot i
        // starts at 10(i+1) + i·width, giving about 10, 131.67 and 253.33, and each is 200 tall.
        const qreal width = (375.0 - 40) / 3;
        for (int i = 0; i < 3; ++i) {
            QQuickItem *shot = page->find(QStringLiteral("screenshot%1").arg(i));
            QCOMPARE(QRectF(shot->position(), shot->size()), QRectF(10 * (i + 1) + i * width, 0, width, 200));
        }
        page->click(page->find(QStringLiteral("screenshot1")));
        QQuickItem *viewer = page->find(QStringLiteral("imageViewer"));
        QVERIFY(viewer);
        QCOMPARE(viewer->property("currentIndex").toInt(), 1);
        QCOMPARE(viewer->property("pictures").toStringList().size(), 3);
    }

    void claimButtonReachesTheClaim()
    {
        // The toast is read from this OverlayCenter's model rather than from a ToastLog.
        OverlayCenter overlays;
        const auto page = openPage(game(QStringLiteral("星海远征"), QStringLiteral("驾驶星舰")));
        QVERIFY(page);
        QQuickItem *row = page->find(QStringLiteral("giftRow1"));
        QCOMPARE(QmlScene::findUnder(row, QStringLiteral("giftCardName"))->property("text").toString(),
                 QStringLiteral("至尊礼包"));
        // Still logged out from init, the claim ends in the login toast, which shows the button
        // reached the claim for that row.
        page->click(QmlScene::findUnder(row, QStringLiteral("claimButton")));
        QCOMPARE(overlays.toasts()->rowCount(), 1);
        QCOMPARE(overlays.toasts()->toasts().constFirst().text, QStringLiteral("您还没有登录，请登录后在来领取吧！"));
    }

    void downloadButtonShowsTheRingAndThePercentage()
    {
        const QByteArray path = "/files/1007.apk";
        // 1000 bytes stalled after 250, so progress is 0.25 and the title reads "25%".
        m_peer->serveFile(path, QByteArray(1000, 'x'), "\"v1\"");
        m_peer->breakNextFileAnswer(path, 250, TestPeer::Response::Ending::Stall);
        // The test program's later pages start without it.
        const auto forget = qScopeGuard([] { FileDownloads::shared().remove(QStringLiteral("1007")); });
        const auto page = openPage(game(QStringLiteral("星海远征"), QStringLiteral("驾驶星舰")));
        QVERIFY(page);
        QQuickItem *title = page->find(QStringLiteral("downloadTitle"));
        QQuickItem *ring = page->find(QStringLiteral("downloadRing"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("下载"));
        QVERIFY(!ring->isVisible());
        m_peer->respond(QStringLiteral("downloadgame"),
                        TestPeer::Response::ok(m_peer->url().toString() + QString::fromLatin1(path)));
        page->click(page->find(QStringLiteral("downloadButton")));
        QTRY_COMPARE(title->property("text").toString(), QStringLiteral("25%"));
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->property("progress").toReal(), 0.25);
        // A second click while downloading pauses it.
        page->click(page->find(QStringLiteral("downloadButton")));
        QCOMPARE(title->property("text").toString(), QStringLiteral("继续"));

        // Held, the button offers to cancel; cancelled, the page offers "下载" again.
        auto *menu = page->root()->findChild<QObject *>(QStringLiteral("downloadMenu"));
        QVERIFY(menu);
        QQuickItem *button = page->find(QStringLiteral("downloadButton"));
        // The press is at the button's centre in window coordinates, and the release waits until
        // the menu is visible, so only holding the button opens it.
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mousePress(page->window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(menu->property("visible").toBool());
        QTest::mouseRelease(page->window(), Qt::LeftButton, {}, centre);
        QQuickItem *cancel = nullptr;
        // The cancel item is searched for in the whole window content rather than under the
        // button, and the check waits until it is visible and laid out with height.
        QTRY_VERIFY((cancel = QmlScene::findUnder(page->window()->contentItem(), QStringLiteral("cancelDownloadItem")))
                    && cancel->isVisible() && cancel->height() > 0);
        QCOMPARE(cancel->property("text").toString(), QStringLiteral("取消下载"));
        page->click(cancel);
        QTRY_COMPARE(title->property("text").toString(), QStringLiteral("下载"));
        QVERIFY(!ring->isVisible());
        // Cancelling resets the button and also leaves no partial .part file in the downloads
        // folder.
        QVERIFY(!QFileInfo::exists(FileDownloads::shared().folder() + QStringLiteral("/1007.apk.part")));
    }
};

QTEST_MAIN(GameDetailViewTest)
#include "tst_game_detail_view.moc"
