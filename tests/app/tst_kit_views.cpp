// The UI kit's views, loaded offscreen: cached pictures, the carousel, the viewer,
// the toast layer, the pull controls and keyboard avoidance.
#include "QmlScene.h"
#include "RefusingPort.h"
#include "StoredPagesShown.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/kit/CachedNetworkFactory.h"
#include "app/kit/ToastList.h"
#include "app/platform/OfflineCatalogue.h"
#include "app/platform/ToolClass.h"

#include <QBuffer>
#include <QImage>
#include <QJSValue>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <algorithm>

// The kit module is linked as a static plugin, so "import Ovenda.Kit" in the inline QML below
// resolves.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)

namespace {
// Encodes a 40×40 picture of one colour as PNG bytes. The peer serves it and the cache seed stores
// it, so a grabbed centre pixel can later be checked against that colour's name.
QByteArray png(QColor colour)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The delegate of a settled path view: the current banner lies exactly in place.
bool carouselSettled(QQuickItem *carousel)
{
    const int current = carousel->property("currentIndex").toInt();
    QQuickItem *path = QmlScene::findUnder(carousel, QStringLiteral("carouselPath"));
    const QList<QQuickItem *> banners = path->childItems();
    // A banner counts only when its index is the current one and its x lies within half a pixel of
    // zero. A banner still sliding into place therefore fails the check.
    return std::any_of(banners.cbegin(), banners.cend(), [current](QQuickItem *banner) {
        return banner->property("index").toInt() == current && qAbs(banner->x()) < 0.5;
    });
}
} // namespace

// One peer, one refusing port and one cache factory are shared by every test. The engine is
// created in initTestCase after the peer listens. The factory outlives the engine because it is
// declared earlier, and members are destroyed in reverse order.
class KitViewsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    TestPeer m_peer;
    RefusingPort m_refusing;
    CachedNetworkFactory m_cache;
    std::unique_ptr<QQmlEngine> m_engine;

    // Gives a distinct address for each n, e.g. n = 7 yields the peer's URL followed by
    // /pic/7.png. The peer answers all of them with the same default picture, so different n
    // values only serve to keep cache entries apart.
    QString picture(int n) const { return m_peer.url().toString() + QStringLiteral("/pic/%1.png").arg(n); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.listen());
        // Any request the peer has no specific answer for receives a 200 response carrying the red
        // PNG; this is what every picture(n) resolves to.
        m_peer.setDefault(TestPeer::Response::raw(200, png(Qt::red), "image/png"));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // The factory creates the engine's network managers, so QML images load through m_cache.
        // It is set before any scene is loaded.
        m_engine->setNetworkAccessManagerFactory(&m_cache);
    }

    // Only a picture that finishes loading hides the placeholder. An empty source and an address
    // on the refusing port both leave it showing.
    void cachedImageKeepsPlaceholderUnlessLoaded_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("loaded") << picture(1) << false;
        QTest::newRow("empty address") << QString() << true;
        QTest::newRow("failed load") << m_refusing.url().toString() + QStringLiteral("/missing.png") << true;
    }

    void cachedImageKeepsPlaceholderUnlessLoaded()
    {
        QFETCH(QString, source);
        QFETCH(bool, placeholder);
        QmlScene scene(m_engine.get());
        // The source is spliced into the QML text inside a string literal, so it must contain no
        // double quote.
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nCachedImage { width: 60; height: 60; placeholder: "
                           "\"zbk_place_head\"; source: \""
                           + source.toUtf8() + "\" }"));
        QQuickItem *picture = scene.find(QStringLiteral("picture"));
        // Waits for the inner image to leave Loading (2), whether it ends Ready or in Error,
        // before judging the placeholder.
        QTRY_VERIFY(picture->property("status").toInt() != 2 /* Loading */);
        QCOMPARE(scene.root()->property("showingPlaceholder").toBool(), placeholder);
        QCOMPARE(scene.find(QStringLiteral("placeholder"))->isVisible(), placeholder);
    }

    // A picture kept in the cache past its freshness is asked of the network again, which is
    // gone; while the catalogue is shown as last seen, the cache answers instead.
    void picturesComeFromTheCacheWhileTheNetworkIsGone()
    {
        // The address is on the refusing port, so any network fetch fails; only the entry seeded
        // below can supply the picture.
        const QUrl address = m_refusing.url().toString() + QStringLiteral("/pic/stale.png");
        {
            // A separate QNetworkDiskCache on the same directory writes the entry. It is committed
            // and destroyed in this scope, before any scene asks for the address.
            QNetworkDiskCache seed;
            seed.setCacheDirectory(CachedNetworkFactory::directory());
            QNetworkCacheMetaData meta;
            meta.setUrl(address);
            meta.setSaveToDisk(true);
            // The entry expired a day ago, so a normal load must ask the network rather than trust
            // it.
            meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
            meta.setRawHeaders({{"Content-Type", "image/png"}});
            // The status and reason phrase are stored as attributes, so a reply rebuilt from the
            // cache reads as a successful HTTP answer.
            meta.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200},
                                {QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("OK")}});
            QIODevice *body = seed.prepare(meta);
            QVERIFY(body);
            body->write(png(Qt::red));
            seed.insert(body);
        }
        // Each call loads a fresh scene and reduces the outcome to one string: a failure marker,
        // "placeholder", or the colour name of the pixel at (20, 20), the centre of the 40×40
        // picture.
        const auto shown = [this](const QString &source) {
            QmlScene scene(m_engine.get());
            if (!scene.load("import QtQuick\nimport Ovenda.Kit\nCachedImage { width: 40; height: 40; placeholder: "
                            "\"zbk_place_head\"; source: \""
                            + source.toUtf8() + "\" }"))
                return QString(QStringLiteral("not loaded"));
            QQuickItem *picture = scene.find(QStringLiteral("picture"));
            if (!QTest::qWaitFor([picture] { return picture->property("status").toInt() != 2 /* Loading */; }))
                return QString(QStringLiteral("still loading"));
            return scene.root()->property("showingPlaceholder").toBool() ? QStringLiteral("placeholder")
                                                                         : scene.grab().pixelColor(20, 20).name();
        };
        // While no stored pages are shown, the stale entry is not used; the refused fetch leaves
        // the placeholder.
        QCOMPARE(shown(address.toString()), QStringLiteral("placeholder"));

        OfflineCatalogue &offline = m_env.context().offline();
        // StoredPagesShown marks the catalogue as showing stored copies, and show must succeed.
        // From then on the same address comes out red, answered by the cache.
        StoredPagesShown stored(offline);
        QVERIFY(stored.show());
        QCOMPARE(shown(address.toString()), QColor(Qt::red).name());
        // One the cache does not hold is still asked of the network, which may be back.
        QCOMPARE(shown(picture(60)), QColor(Qt::red).name());

        // The network is back: it is asked first again. (The view would now show the picture
        // the engine holds in memory, so the app's own manager is asked.)
        offline.replyArrived();
        // The manager comes straight from the factory and is owned here. A refused connection
        // shows that the request went to the network instead of being answered from disk.
        std::unique_ptr<QNetworkAccessManager> manager(m_cache.create(nullptr));
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(address)));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
    }

    void reusedRowsShowTheirOwnPicture()
    {
        QStringList addresses;
        // Forty rows, each 80 px high. The waits below require that rows 5 and 30 are never both
        // instantiated.
        for (int i = 0; i < 40; ++i)
            addresses << picture(100 + i);
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nListView { reuseItems: true; model: []\n"
                           "delegate: CachedImage { objectName: \"row\"; required property int index; "
                           "required property string modelData; width: 375; height: 80; source: modelData } }"));
        scene.root()->setProperty("model", addresses);
        auto *list = scene.root();
        const auto rowAt = [list](int index) {
            QQuickItem *row = nullptr;
            // itemAtIndex returns null for a row that is not currently instantiated, so rowAt also
            // tells whether a row exists.
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
            return row;
        };
        // Jumping to row 30 and then back to row 5 makes the list hand pooled delegates to new
        // indexes. This is the case in which a reused row could keep its old source.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 30), Q_ARG(int, 1 /* Beginning */));
        QTRY_VERIFY(rowAt(30) && !rowAt(5));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 5), Q_ARG(int, 1));
        QTRY_VERIFY(rowAt(5) && !rowAt(30));
        int checked = 0;
        for (QQuickItem *row : scene.findAll(QStringLiteral("row"))) {
            if (!row->isVisible())
                continue; // parked in the reuse pool
            // Each visible row's source must equal the address at that row's own index.
            QCOMPARE(row->property("source").toUrl().toString(), addresses.at(row->property("index").toInt()));
            ++checked;
        }
        // At least eight rows must have been checked, so the loop cannot pass by checking none.
        QVERIFY(checked >= 8);
    }

    void diskCacheCanBeMeasuredAndCleared()
    {
        // Starting from an empty cache means the size measured after the one load comes from that
        // load alone.
        m_cache.clear();
        QCOMPARE(m_cache.size(), 0);
        {
            QmlScene scene(m_engine.get());
            QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nCachedImage { width: 60; height: 60; source: \""
                               + picture(7).toUtf8() + "\" }"));
            // The scene is destroyed once the picture is Ready (1). The cache size is then polled
            // rather than read once.
            QTRY_COMPARE(scene.root()->property("status").toInt(), 1 /* Ready */);
        }
        QTRY_VERIFY(m_cache.size() > 0);
        // The cache directory must lie under the environment's home directory.
        QVERIFY(CachedNetworkFactory::directory().startsWith(m_env.home()));
        // The megabyte figure is the byte size divided by 1024 twice, e.g. 2097152 bytes gives
        // 2.0.
        QVERIFY(qFuzzyCompare(CachedNetworkFactory::megabytesOnDisk(), float(m_cache.size()) / 1024 / 1024));
        m_cache.clear();
        QCOMPARE(m_cache.size(), 0);
        QCOMPARE(CachedNetworkFactory::megabytesOnDisk(), 0.0f);
    }

    void carouselLoopsAndReportsTaps()
    {
        QmlScene scene(m_engine.get());
        // Every banner shown is recorded as it changes, however late the test looks.
        QVERIFY(scene.load(
            "import QtQuick\nimport Ovenda.Kit\nBannerCarousel { width: 375; height: 130; "
            "property int tappedIndex: -1; onTapped: (i) => tappedIndex = i\n"
            "property var seen: [currentIndex]; onCurrentIndexChanged: seen = seen.concat([currentIndex]) }"));
        // The default interval is 3000 ms. After the pictures are set it is cut to 150 ms, so five
        // changes can arrive within the 30 s wait.
        QCOMPARE(scene.root()->property("interval").toInt(), 3000);
        scene.root()->setProperty("pictures", QStringList{picture(1), picture(2), picture(3)});
        scene.root()->setProperty("interval", 150);
        // seen is a JavaScript array in QML; it reaches C++ as a QJSValue and is converted to a
        // QVariantList.
        const auto seen = [&scene] { return scene.root()->property("seen").value<QJSValue>().toVariant().toList(); };
        QTRY_VERIFY_WITH_TIMEOUT(seen().size() >= 5, 30000);
        // A long interval stops further automatic turns, so the carousel can settle before it is
        // tapped.
        scene.root()->setProperty("interval", 100000);
        // With three pictures, the sequence 0, 1, 2, 0, 1 shows that index 2 is followed by 0.
        QCOMPARE(seen().mid(0, 5), QVariantList({0, 1, 2, 0, 1})); // endless: the last wraps to the first
        QTRY_VERIFY(carouselSettled(scene.root()));
        // A tap on the settled carousel must report the index it shows.
        scene.click(scene.root());
        QCOMPARE(scene.root()->property("tappedIndex").toInt(), scene.root()->property("currentIndex").toInt());
    }

    // A single banner still gets its one dot, and the dot row stays visible.
    void carouselShowsADotForEveryBanner_data()
    {
        QTest::addColumn<int>("banners");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    void carouselShowsADotForEveryBanner()
    {
        QFETCH(int, banners);
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nBannerCarousel { width: 375; height: 130 }"));
        QStringList pictures;
        for (int i = 1; i <= banners; ++i)
            pictures.append(picture(i));
        scene.root()->setProperty("pictures", pictures);
        QQuickItem *dots = scene.find(QStringLiteral("pageDots"));
        QVERIFY(dots->isVisible());
        // Dots are 7 px wide with 6 px gaps, e.g. three banners give 3×7 + 2×6 = 33, and one
        // banner gives 7.
        QTRY_COMPARE(dots->width(), banners * 7.0 + (banners - 1) * 6.0);
        QCOMPARE(dots->height(), 7.0);
    }

    void imageViewerStartsAtTheGivenPictureAndCloses()
    {
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nImageViewer { property bool wasClosed: false; "
                           "startIndex: 2; pictures: [\""
                           + picture(1).toUtf8() + "\",\"" + picture(2).toUtf8() + "\",\"" + picture(3).toUtf8()
                           + "\"]; onClosed: wasClosed = true }"));
        // startIndex is zero-based, so index 2 makes the counter read "3 / 3".
        QCOMPARE(scene.root()->property("currentIndex").toInt(), 2);
        QCOMPARE(scene.find(QStringLiteral("viewerCounter"))->property("text").toString(), QStringLiteral("3 / 3"));
        // A right-to-left drag on the last page would move forward. The index staying at 2 shows
        // that the pages do not wrap.
        scene.drag({300, 300}, {40, 300});
        QTRY_COMPARE(scene.root()->property("currentIndex").toInt(), 2); // no page after the last
        scene.drag({40, 300}, {340, 300});
        QTRY_COMPARE(scene.root()->property("currentIndex").toInt(), 1);
        QQuickItem *pages = scene.find(QStringLiteral("viewerPages"));
        // Page 1 of 375 px pages rests at contentX 375. Waiting until the pages stop there keeps
        // the click from landing mid-movement.
        QTRY_VERIFY(!pages->property("moving").toBool() && qAbs(pages->property("contentX").toReal() - 375) < 0.5);
        // A click on the viewer must emit closed.
        scene.click(scene.root());
        QVERIFY(scene.root()->property("wasClosed").toBool());
    }

    // Under a navigation bar, the offline bar is the page's own: a page showing nothing
    // stored (an account page) has none while other lists show stored copies; a page
    // that says it shows one has it, with its text, pushing the content down.
    void theNavigationOfflineBarIsThePagesOwn()
    {
        StoredPagesShown stored(m_env.context().offline());
        QVERIFY(stored.show()); // some list elsewhere shows a stored copy
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nBaseNavVC {\n"
                           "  initialItem: Rectangle { property string title: \"我的\"; objectName: \"plain\" }\n"
                           "  function showStored(text) { push(stored, { offlineNotice: text }) }\n"
                           "  Component { id: stored; Rectangle { property string title: \"详情\";"
                           " property string offlineNotice; objectName: \"storedPage\" } }\n"
                           "}"));
        QQuickItem *bar = scene.find(QStringLiteral("navOfflineBar"));
        QVERIFY(bar);
        // Waiting for the initial page means the bar is judged against the plain page, not against
        // an empty stack.
        QTRY_VERIFY(scene.find(QStringLiteral("plain")));
        QVERIFY(!bar->isVisible());
        // Hidden also means zero height, so the page content is not pushed down.
        QCOMPARE(bar->height(), 0.0);

        const QString notice = QStringLiteral("网络不可用，显示的是 09:26 的内容");
        // showStored pushes a page whose offlineNotice is set. The bar must show exactly that text
        // and take 24 px.
        QMetaObject::invokeMethod(scene.root(), "showStored", Q_ARG(QVariant, notice));
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(QmlScene::findUnder(bar, QStringLiteral("offlineText"))->property("text").toString(), notice);
        QCOMPARE(bar->height(), 24.0);
    }

    void toastLayerDrawsTheComputedBox()
    {
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nOverlayLayer {}"));
        // The message is raised from C++ with no reference to the layer. Its appearance in the
        // scene shows that the loaded OverlayLayer receives it.
        ToolClass::showMessage(QStringLiteral("礼包领取成功"));
        QTRY_COMPARE(scene.findAll(QStringLiteral("toast")).size(), 1);
        // The QPointer turns null when the toast item is destroyed. The wait below therefore
        // requires the item to be removed, not merely hidden.
        const QPointer<QQuickItem> box = scene.findAll(QStringLiteral("toast")).constFirst();
        // The drawn box must equal the one ToastList::layout computes for the same text in a
        // 375×667 window, with false as the third argument.
        const auto expected = ToastList::layout(QStringLiteral("礼包领取成功"), {375, 667}, false);
        QCOMPARE(QRectF(box->x(), box->y(), box->width(), box->height()), expected.box);
        QCOMPARE(box->property("radius").toReal(), 5.0);
        // The toast gets up to five fade durations to disappear.
        QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 5 * ToastList::FadeMs);
        QVERIFY(scene.findAll(QStringLiteral("toast")).isEmpty());
    }

    void pullDownRefreshesAndPullUpLoadsMore()
    {
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nRefreshableList { property int refreshes: 0; "
                           "property int loads: 0; model: 30; delegate: Rectangle { width: 375; height: 60 }\n"
                           "onRefreshRequested: refreshes++; onLoadMoreRequested: loads++ }"));
        // A 300 px downward drag from near the top pulls past the start of the list. It must
        // request one refresh and no load.
        scene.drag({180, 150}, {180, 450});
        QTRY_COMPARE(scene.root()->property("refreshes").toInt(), 1);
        QCOMPARE(scene.root()->property("loads").toInt(), 0);
        // Waiting until the overshoot is back to zero keeps the next drag from starting while the
        // list still bounces.
        QTRY_COMPARE(scene.root()->property("verticalOvershoot").toReal(), 0.0);
        QMetaObject::invokeMethod(scene.root(), "positionViewAtEnd");
        // At the end of the list, a 300 px upward drag pulls past the last row and must request
        // one load.
        scene.drag({180, 500}, {180, 200});
        QTRY_COMPARE(scene.root()->property("loads").toInt(), 1);
        QCOMPARE(scene.root()->property("refreshes").toInt(), 1);
        // A short drag inside the list is only a scroll.
        QTRY_COMPARE(scene.root()->property("verticalOvershoot").toReal(), 0.0);
        // A 50 px upward drag in the middle of the list must leave the load count at one once the
        // list has stopped.
        scene.drag({180, 400}, {180, 350});
        QTRY_VERIFY(!scene.root()->property("moving").toBool() && !scene.root()->property("dragging").toBool());
        QCOMPARE(scene.root()->property("loads").toInt(), 1);
    }

    void focusedFieldIsScrolledIntoView()
    {
        QmlScene scene(m_engine.get());
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Kit\nKeyboardAvoidingFlickable { contentHeight: 1200\n"
                           "TextInput { objectName: \"low\"; y: 1000; width: 200; height: 40 }\n"
                           "TextInput { objectName: \"high\"; y: 20; width: 200; height: 40 } }"));
        // The view starts at the top; its height is taken to be 667 px.
        QCOMPARE(scene.root()->property("contentY").toReal(), 0.0);
        scene.find(QStringLiteral("low"))->forceActiveFocus();
        const qreal y = scene.root()->property("contentY").toReal();
        // The low field spans 1000 to 1040. In a 667 px view it is wholly visible when contentY is
        // between 373 and 1000.
        QVERIFY2(1000 + 40 <= y + 667 && 1000 >= y, "the low field is wholly visible");
        scene.find(QStringLiteral("high"))->forceActiveFocus();
        // Focusing the field at y 20 must scroll back up to contentY 20 or less.
        QVERIFY(scene.root()->property("contentY").toReal() <= 20);
    }
};

QTEST_MAIN(KitViewsTest)
#include "tst_kit_views.moc"
