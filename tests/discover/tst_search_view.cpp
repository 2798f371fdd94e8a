// The search tab's view on two phone sizes: its bars, buttons, hot grid, list and panels
// where the layout draws them, the taps they pass on, and the history under the search box.
#include "PhoneScreens.h"
#include "QmlScene.h"
#include "RefusingPort.h"
#include "StoredRows.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/kit/Navigator.h"
#include "app/platform/OfflineCatalogue.h"
#include "store/DBHelper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Imports the statically built Kit, Catalogue and Discover QML modules, so the imports in the
// scene source resolve.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)

using Response = TestPeer::Response;

namespace {
// Six of these form the default reply, one per hot tile. Each is a client type 2 game 游戏i with id
// i, gameid 1000 + i and app_discount "3.5".
QJsonArray games(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(i)},
                                {"gameid", QString::number(1000 + i)},
                                {"gamename", QStringLiteral("游戏%1").arg(i)},
                                {"client_type", "2"},
                                {"app_discount", "3.5"}});
    return list;
}

// Genres 类型1 to 类型count, with genre_id 1 to count.
QJsonArray genres(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"genre_id", QString::number(i)}, {"genre_name", QStringLiteral("类型%1").arg(i)}});
    return list;
}

// Types ASCII text into the window's focused item, key by key.
void typeInto(QWindow *window, const char *text)
{
    // Sends one key click per byte, so only ASCII text arrives as the characters given.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

QRectF geometryOf(QQuickItem *item)
{
    // The item's rectangle in scene coordinates: its top-left is mapped to the scene, and its own
    // size is left unmapped. A missing item gives an empty rectangle, so the comparison fails
    // rather than crashing.
    return item ? QRectF(item->mapToScene(QPointF(0, 0)), item->size()) : QRectF();
}

// Each test loads a fresh SearchView with its own Navigator, which navigatorOf reaches.
constexpr auto Search = "import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Discover\n"
                        "SearchView { navigator: Navigator {} }";
} // namespace

// The peer is remade before each test. The environment, the engine and the import path added once
// all serve every scene in the run.
class SearchViewTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;
    QQmlEngine m_engine;

    QRectF geometry(const QmlScene &scene, const QString &name) { return geometryOf(scene.find(name)); }
    // The view's controller, read through the root's vc property.
    static QObject *vcOf(const QmlScene &scene) { return scene.root()->property("vc").value<QObject *>(); }
    static Navigator *navigatorOf(const QmlScene &scene)
    {
        return scene.root()->property("navigator").value<Navigator *>();
    }
    // The last request's value under `key`, once `count` requests have arrived.
    QString sent(int count, const QString &key)
    {
        // count is 1-based and includes the hot games request made on loading, so sent(2, key)
        // reads the first request a tap caused. On timeout it returns a text naming how many
        // requests arrived; that text then shows in the failed comparison instead of a read past
        // the list.
        if (!QTest::qWaitFor([&] { return m_peer->requests.size() >= count; }))
            return QStringLiteral("(only %1 requests)").arg(m_peer->requests.size());
        return m_peer->requests.at(count - 1).value(key);
    }

private Q_SLOTS:
    // Runs once. The engine finds the QML modules under qrc:/, and the tables exist before any
    // scene stores search texts.
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        DBHelper().inittables();
    }

    // Before every test: a peer that answers six games by default, and no search texts left stored
    // from an earlier test.
    void init()
    {
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        m_peer->setDefault(Response::ok(games(6)));
        {
            // Scoped, so the database helper is gone before the test starts.
            DBHelper database;
            SearchTexts(database).clearSearchTexts();
        }
    }

    // The bar sits at y 64 and is 24 high. Everything below moves down by those 24 points: the
    // segment switch to 98, the filter buttons to 148 and the hot games to 183.
    void theOfflineBarPushesTheScreenDown()
    {
        {
            // Loaded once from the service, so its first list is kept.
            QmlScene online(&m_engine);
            QVERIFY(online.load(Search));
            // The first scene waits for its hot request and then for quiet, so its reply is in
            // before the service is refused.
            QTRY_VERIFY(!m_peer->requests.isEmpty());
            QVERIFY(m_peer->nothingMoreArrives());
            QVERIFY(!online.find("offlineBar")->isVisible());
        }
        // Without the service, so no reply comes through to take the bar away.
        RefusingPort refusing;
        // Points the service at a port that refuses connections, so the second scene gets no
        // reply.
        TestEnvironment::useService(refusing.url());
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        QTRY_VERIFY(scene.find("offlineBar")->isVisible());
        QVERIFY(
            scene.find("offlineText")->property("text").toString().startsWith(QStringLiteral("网络不可用，显示的是 ")));
        // 375 is the default scene width.
        QCOMPARE(geometry(scene, "offlineBar"), QRectF(0, 64, 375, 24));
        QCOMPARE(geometry(scene, "segmentSwitch").y(), 64.0 + 24 + 10);
        QCOMPARE(geometry(scene, "zxBtn").y(), 114.0 + 24 + 10);
        QCOMPARE(geometry(scene, "hotView").top(), 159.0 + 24);
    }

    void layoutFollowsTheScreen_data() { addPhoneScreens(); }

    // With w = 375, gap = (375 - 240) / 5 = 27: four 60-wide buttons leave five equal gaps,
    // putting the buttons at x 27, 114, 201 and 288, at y 124. Hot tiles sit four to a row, each
    // w/4 wide. The first row is at 194 and the second is w/4 + 10 lower. The list is hidden until
    // a search. It then spans from 159 to the bottom, or from 114 once the H5 segment hides the
    // filter bar.
    void layoutFollowsTheScreen()
    {
        QFETCH(QSize, screen);
        const qreal w = screen.width();
        // The scene takes its phone size from the data row.
        QmlScene scene(&m_engine, screen);
        QVERIFY(scene.load(Search));
        QCOMPARE(geometry(scene, "searchBox"), QRectF(30, 27, w - 60, 30));
        QCOMPARE(geometry(scene, "searchButton"), QRectF(w - 30 - 40, 27, 40, 30));
        const QRectF segments = geometry(scene, "segmentSwitch");
        QVERIFY(qAbs(segments.x() - (w - 200) / 2) <= 0.5); // centred on whole points
        QCOMPARE(segments.size(), QSizeF(200, 30));
        QCOMPARE(segments.y(), 64.0 + 10);
        const qreal gap = (w - 240) / 5;
        const QStringList buttons{"zxBtn", "zkBtn", "lxBtn", "zmBtn"};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(geometry(scene, buttons.at(k)), QRectF(gap * (k + 1) + 60 * k, 114 + 10, 60, 25));
        // Of the two buttons checked, only the newest button lacks the arrow.
        QVERIFY(!QmlScene::findUnder(scene.find("zxBtn"), "arrow")->isVisible());
        QVERIFY(QmlScene::findUnder(scene.find("zkBtn"), "arrow")->isVisible());

        QTRY_COMPARE(scene.findAll("hotTile").size(), 6);
        QList<QQuickItem *> tiles = scene.findAll("hotTile");
        // findAll gives no screen order, so the tiles are sorted by row, then by column. Index 4
        // is the first tile of the second row.
        std::sort(tiles.begin(), tiles.end(),
                  [](QQuickItem *a, QQuickItem *b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        QCOMPARE(geometryOf(tiles.at(0)).topLeft(), QPointF(0, 159 + 35));
        QCOMPARE(geometryOf(tiles.at(1)).topLeft(), QPointF(w / 4, 159 + 35));
        QCOMPARE(geometryOf(tiles.at(4)).topLeft(), QPointF(0, 159 + 35 + w / 4 + 10));
        QCOMPARE(tiles.at(0)->width(), w / 4);
        QVERIFY(!scene.find("gameTableview")->isVisible());

        // A search replaces the hot games with the list.
        scene.click(scene.find("searchButton"));
        QTRY_VERIFY(!scene.find("hotView")->isVisible());
        QCOMPARE(geometry(scene, "gameTableview"), QRectF(0, 159, w, screen.height() - 159));
        QTRY_VERIFY(!scene.findAll("gameRow").isEmpty());
        QCOMPARE(scene.find("gameRow")->height(), 80.0);

        // segment1 hides the filter bar, and the list moves up to 114.
        scene.click(scene.find("segment1"));
        QTRY_VERIFY(!scene.find("filterBar")->isVisible());
        QCOMPARE(geometry(scene, "gameTableview"), QRectF(0, 114, w, screen.height() - 114));
        scene.click(scene.find("segment0"));
        QTRY_COMPARE(geometry(scene, "gameTableview").top(), 159.0);
    }

    // The sort panel opens under the filter bar, 80 high across 375 points, and the mask covers
    // the rest down to 667. Picking sortRow1 sends sort 3 in the second request and closes both
    // panel and mask. sortView2 then turns orange and sortView1 grey.
    void sortPanelOrdersByDiscount()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        QTRY_COMPARE(m_peer->requests.size(), 1);
        scene.click(scene.find("zkBtn"));
        QTRY_VERIFY(scene.find("sortView")->isVisible());
        QCOMPARE(geometry(scene, "sortView"), QRectF(0, 159, 375, 80));
        QCOMPARE(geometry(scene, "mask"), QRectF(0, 159, 375, 667 - 159));
        // The open filter's title turns red.
        QCOMPARE(QmlScene::findUnder(scene.find("zkBtn"), "title")->property("color").value<QColor>(),
                 QColor("#f96969"));
        QCOMPARE(geometry(scene, "sortView2"), QRectF(375 - 40, 159 + 40 + 10, 20, 20));
        scene.click(scene.find("sortRow1"));
        QCOMPARE(sent(2, "sort"), QStringLiteral("3"));
        QVERIFY(!scene.find("sortView")->isVisible());
        QVERIFY(!scene.find("mask")->isVisible());
        QCOMPARE(scene.find("sortView2")->property("color").value<QColor>(), QColor("#ffaa2b"));
        QCOMPARE(scene.find("sortView1")->property("color").value<QColor>(), QColor("#eeeeee"));
    }

    void letterPanelPicksALetter_data() { addPhoneScreens(); }

    // h = (w - 270) / 10, because nine 30-point letters per row leave ten equal gaps. The rows
    // start at y 164, 199 and 234 and hold A to I, J to R, then S to Z. Z is the eighth letter of
    // row three, at x = h + 7 * (30 + h) = 210 + 8h. With w = 375, h is 10.5 and Z sits at 294.
    void letterPanelPicksALetter()
    {
        QFETCH(QSize, screen);
        const qreal h = (screen.width() - 270) / 10.0;
        QmlScene scene(&m_engine, screen);
        QVERIFY(scene.load(Search));
        QVERIFY(!scene.find("wordView")->property("item").value<QObject *>()); // made on first use
        scene.click(scene.find("zmBtn"));
        QTRY_VERIFY(scene.find("wordView")->isVisible());
        QCOMPARE(scene.find("wordView")->height(), 110.0);
        QCOMPARE(scene.findAll("letterA").size(), 1);
        QCOMPARE(geometry(scene, "letterA"), QRectF(h, 159 + 5, 30, 30));
        QCOMPARE(geometry(scene, "letterJ"), QRectF(h, 159 + 40, 30, 30));
        QCOMPARE(geometry(scene, "letterZ"), QRectF(30 * 7 + h * 8, 159 + 75, 30, 30));
        // The letter goes out as zimu in the second request.
        scene.click(scene.find("letterQ"));
        QCOMPARE(sent(2, "zimu"), QStringLiteral("Q"));
        QVERIFY(!scene.find("wordView")->isVisible());
        QCOMPARE(scene.find("letterQ")->property("color").value<QColor>(), QColor("#ffaa2b"));
        QCOMPARE(scene.find("letterA")->property("color").value<QColor>(), QColor("white"));
        // Reopened, the panel still marks Q.
        scene.click(scene.find("zmBtn")); // kept with its choice
        QTRY_VERIFY(scene.find("wordView")->isVisible());
        QCOMPARE(scene.find("letterQ")->property("color").value<QColor>(), QColor("#ffaa2b"));
        // The mask closes the panel without a request, so the count stays at two.
        scene.click(scene.find("mask"));
        QVERIFY(!scene.find("wordView")->isVisible());
        QCOMPARE(m_peer->requests.size(), 2);
    }

    // Which panel shows and which filter is marked is the view's own state.
    void panelsOpenOneAtATimeWithoutRequests()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        QTRY_COMPARE(m_peer->requests.size(), 1);
        // active is the property that marks a filter button.
        const auto marked = [&scene](const char *button) { return scene.find(button)->property("active").toBool(); };
        scene.click(scene.find("zkBtn"));
        QTRY_VERIFY(scene.find("sortView")->isVisible());
        QVERIFY(marked("zkBtn"));
        scene.click(scene.find("zmBtn")); // the letter panel takes the sort panel's place
        QTRY_VERIFY(scene.find("wordView")->isVisible());
        QVERIFY(!scene.find("sortView")->isVisible());
        QVERIFY(marked("zmBtn") && !marked("zkBtn"));
        scene.click(scene.find("mask"));
        QVERIFY(!scene.find("wordView")->isVisible());
        QVERIFY2(marked("zmBtn"), "closing by the mask keeps the filter marked");
        QVERIFY(scene.find("hotView")->isVisible()); // nothing has loaded the list yet

        scene.click(scene.find("zkBtn"));
        QTRY_VERIFY(scene.find("sortView")->isVisible());
        scene.click(scene.find("segment1")); // hides every panel and unmarks the filter
        QTRY_VERIFY(!scene.find("sortView")->isVisible());
        QVERIFY(!scene.find("mask")->isVisible());
        scene.click(scene.find("segment0"));
        QTRY_VERIFY(scene.find("filterBar")->isVisible());
        QVERIFY(!marked("zkBtn") && !marked("zmBtn"));
        QTRY_COMPARE(m_peer->requests.size(), 3); // the two catalogue switches, no panel asked anything
        QVERIFY(m_peer->nothingMoreArrives());
    }

    // While the genre reply is held back, the genre button only sends the request, and nothing
    // shows until the reply arrives. A letter panel chosen meanwhile keeps its place when the
    // genres arrive: the genre panel is made but stays hidden.
    void genrePanelShowsWhenItsGenresArriveUnlessAnotherFilterWasChosen()
    {
        m_peer->respond(QStringLiteral("gamegenrelist"), Response::ok(genres(3)).heldBack());
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        QTRY_COMPARE(m_peer->requests.size(), 1);
        scene.click(scene.find("lxBtn"));
        // The second request is the one for the genre list.
        QTRY_COMPARE(m_peer->requests.size(), 2);
        QVERIFY(!scene.find("mask")->isVisible()); // nothing shows until the genres are in
        scene.click(scene.find("zmBtn"));
        QTRY_VERIFY(scene.find("wordView")->isVisible());
        m_peer->release();
        QTRY_VERIFY(scene.find("genreView")->property("item").value<QObject *>()); // made, not shown
        QVERIFY(scene.find("wordView")->isVisible());
        QVERIFY(!scene.find("genreView")->isVisible());

        scene.click(scene.find("lxBtn")); // now at once, without asking again
        QTRY_VERIFY(scene.find("genreView")->isVisible());
        QVERIFY(!scene.find("wordView")->isVisible());
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->requests.size(), 2);
    }

    // Ten genres plus 全部类型 make eleven tiles, four to a row, so three rows fill a panel 100 high.
    // Tiles are (375 - 50) / 4 = 81.25 wide. The eleventh tile is in row three, column two, at x =
    // 2 * 81.25 + 30 = 192.5 and 70 below the panel's top at 159.
    void genrePanelHasARowPerFourGenres()
    {
        m_peer->respond(QStringLiteral("gamegenrelist"), Response::ok(genres(10)));
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        scene.click(scene.find("lxBtn"));
        QTRY_VERIFY(scene.find("genreView")->isVisible());
        QCOMPARE(scene.find("genreView")->height(), 100.0);
        QList<QQuickItem *> tiles = scene.findAll("genreTile");
        QCOMPARE(tiles.size(), 11);
        const qreal tileWidth = (375 - 50) / 4.0;
        QQuickItem *all = nullptr;
        // Found by its title, since findAll gives no screen order.
        for (QQuickItem *tile : tiles)
            if (tile->property("title").toString() == QStringLiteral("全部类型"))
                all = tile;
        QVERIFY(all);
        QCOMPARE(geometryOf(all), QRectF(tileWidth * 2 + 30, 159 + 70, tileWidth, 20));
        scene.click(all);
        // The third request, after the hot games and the genres, is the list.
        QCOMPARE(sent(3, "genre_name"), QStringLiteral("%E5%85%A8%E9%83%A8%E7%B1%BB%E5%9E%8B"));
        QVERIFY(!scene.find("mask")->isVisible());
    }

    // Both hot tiles and list rows reach the Navigator's gameDetailRequested. The list's top row
    // carries id 1, gameid 1001 and the name 游戏1.
    void rowsOpenThroughTheNavigator()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        QSignalSpy details(navigatorOf(scene), &Navigator::gameDetailRequested);
        QTRY_COMPARE(scene.findAll("hotTile").size(), 6);
        scene.click(scene.findAll("hotTile").constFirst());
        QCOMPARE(details.size(), 1);
        // The newest button loads the list.
        scene.click(scene.find("zxBtn"));
        QTRY_VERIFY(!scene.findAll("gameRow").isEmpty());
        QQuickItem *top = scene.findAll("gameRow").constFirst();
        // The top row is chosen by scene y, since findAll gives no screen order.
        for (QQuickItem *row : scene.findAll("gameRow"))
            if (row->mapToScene({}).y() < top->mapToScene({}).y())
                top = row;
        scene.click(top);
        QCOMPARE(details.size(), 2);
        QCOMPARE(details.constLast(), QVariantList({"1", "1001", "游戏1"}));
    }

    // 贪吃蛇 and then 王者 are stored before the scene loads, so 王者 is the newer text. The history
    // shows 4 points below the search box while the focused field is empty. It hides on typing and
    // shows again when the text is cleared.
    void historyShowsUnderTheEmptyFocusedField()
    {
        {
            DBHelper database;
            SearchTexts texts(database);
            texts.addSearchText(QStringLiteral("贪吃蛇"));
            texts.addSearchText(QStringLiteral("王者"));
        }
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        QQuickItem *field = scene.find("searchField");
        QQuickItem *history = scene.find("historyPanel");
        QVERIFY(!history->isVisible());
        scene.click(field);
        QTRY_VERIFY(history->isVisible());
        QCOMPARE(geometryOf(history).topLeft(), QPointF(30, 27 + 30 + 4));
        QTRY_COMPARE(scene.findAll("historyRow").size(), 2);
        // The topmost row by scene y is expected to hold the newest text.
        QQuickItem *newest = scene.findAll("historyRow").constFirst();
        for (QQuickItem *row : scene.findAll("historyRow"))
            if (row->mapToScene({}).y() < newest->mapToScene({}).y())
                newest = row;
        scene.click(newest);
        // Tapping the row searches 王者, sent encoded in the second request. It also fills the field
        // and hides the panel.
        QCOMPARE(sent(2, "gamename"), QStringLiteral("%E7%8E%8B%E8%80%85"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("王者"));
        QVERIFY(!history->isVisible());

        field->setProperty("text", QString());
        scene.click(field);
        QTRY_VERIFY(history->isVisible());
        typeInto(scene.window(), "s");
        QVERIFY2(!history->isVisible(), "typing hides the history");
        field->setProperty("text", QString());
        QTRY_VERIFY(history->isVisible());
        // Clearing hides the panel and empties both the controller's list and the stored texts.
        scene.click(scene.find("clearHistory"));
        QVERIFY(!history->isVisible());
        QCOMPARE(vcOf(scene)->property("searchHistory").toStringList(), QStringList());
        QCOMPARE(storedSearchTexts(), QStringList());
    }

    // Return searches the typed text and sends it with spaces as %20 and & as %26. It stores the
    // text raw and takes focus off the field.
    void returnKeySearchesAndRemembers()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Search));
        scene.click(scene.find("searchField"));
        typeInto(scene.window(), "snake & co");
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QCOMPARE(sent(2, "gamename"), QStringLiteral("snake%20%26%20co"));
        QCOMPARE(storedSearchTexts(), QStringList{"snake & co"});
        QVERIFY(!scene.find("searchField")->hasActiveFocus());
    }
};

QTEST_MAIN(SearchViewTest)
#include "tst_search_view.moc"
