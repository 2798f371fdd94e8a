// The server-opening tab's view on two phone sizes: the switch, the day bar and the rows
// where the layout draws them, the buttons' requests and looks, the bell and the row taps.
#include "PhoneScreens.h"
#include "QmlScene.h"
#include "RefusingPort.h"
#include "StoredRows.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/kit/Navigator.h"
#include "app/platform/OfflineCatalogue.h"
#include "store/DBHelper.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Imports the statically linked QML plugins so the engine can resolve the Ovenda Kit, Catalogue
// and Discover modules that the scene imports.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)

using Response = TestPeer::Response;

namespace {
// Openings still to come, an hour apart.
QJsonArray openings(int count)
{
    // Times start from the real current time, so row i opens i hours after the test runs and stays
    // in the future while it lasts; the long names make the layout narrow the name field.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(i)},
                                {"gameid", QString::number(1000 + i)},
                                {"gamename", QStringLiteral("一个名字很长很长很长很长的游戏%1").arg(i)},
                                {"begintime", QString::number(now + 3600 * i)},
                                {"serverid", QString::number(i)}});
    return list;
}

QRectF geometryOf(QQuickItem *item)
{
    // Scene position of the item's top-left with its own size; a missing item gives an empty rect,
    // so the comparison fails instead of dereferencing null.
    return item ? QRectF(item->mapToScene(QPointF(0, 0)), item->size()) : QRectF();
}

// findAll's order is not taken as row order; the item placed highest in the scene is the first
// row, and on a tie the earlier one is kept.
QQuickItem *topmost(const QList<QQuickItem *> &items)
{
    QQuickItem *top = nullptr;
    for (QQuickItem *item : items)
        if (!top || item->mapToScene({}).y() < top->mapToScene({}).y())
            top = item;
    return top;
}

// Every test loads this source, which gives the view its own Navigator so row taps can be watched
// through its signal.
constexpr auto Servers = "import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Discover\n"
                         "OpenServerView { navigator: Navigator {} }";
} // namespace

// The engine and environment live for the whole run, while the peer is restarted for each test in
// init().
class OpenServerViewTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;
    QQmlEngine m_engine;

    QRectF geometry(const QmlScene &scene, const QString &name) { return geometryOf(scene.find(name)); }
    static QColor colorOf(QQuickItem *item) { return item->property("color").value<QColor>(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Lets the engine resolve QML modules kept in the resources.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        DBHelper().inittables();
    }

    void init()
    {
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        m_peer->setDefault(Response::ok(openings(3)));
    }

    // One row per phone size, each with its screen size.
    void layoutFollowsTheScreen_data() { addPhoneScreens(); }

    void layoutFollowsTheScreen()
    {
        QFETCH(QSize, screen);
        const qreal w = screen.width();
        QmlScene scene(&m_engine, screen);
        QVERIFY(scene.load(Servers));
        QCOMPARE(geometry(scene, "navView"), QRectF(0, 0, w, 64));
        // The switch is 140 wide and centred; on a 375-wide screen it starts at (375-140)/2 =
        // 117.5, and its two 70-wide halves meet at the centre.
        QCOMPARE(geometry(scene, "catalogueSwitch"), QRectF((w - 140) / 2, 30, 140, 34));
        QCOMPARE(geometry(scene, "syBtn"), QRectF((w - 140) / 2, 30, 70, 34));
        QCOMPARE(geometry(scene, "h5Btn"), QRectF(w / 2, 30, 70, 34));
        // Each day button is (w-80)/2 wide: on 375, 147.5, with today at 30 and tomorrow at 197.5,
        // leaving 30 at each edge and a 20 gap between them.
        QCOMPARE(geometry(scene, "todayBtn"), QRectF(30, 64 + 10, (w - 80) / 2, 30));
        QCOMPARE(geometry(scene, "torrBtn"), QRectF(w / 2 + 10, 64 + 10, (w - 80) / 2, 30));
        // 114 is the 64 of the nav bar plus 10, the 30 of the day buttons and another 10.
        QCOMPARE(geometry(scene, "serverTableview"), QRectF(0, 114, w, screen.height() - 114));

        QTRY_COMPARE(scene.findAll("serverRow").size(), 3);
        QQuickItem *row = topmost(scene.findAll("serverRow"));
        QCOMPARE(geometryOf(row), QRectF(0, 114, w, 70));
        const QRectF name = geometryOf(QmlScene::findUnder(row, "name"));
        // The name starts right of the 50-wide icon at 10 and is w-220 wide, leaving the right
        // side to the bell and the time.
        QCOMPARE(name, QRectF(65, 114 + 20, w - 220, 30));
        QCOMPARE(geometryOf(QmlScene::findUnder(row, "icon")), QRectF(10, 124, 50, 50));
        // The time column begins 80 from the right edge and is 70 wide.
        QCOMPARE(geometryOf(QmlScene::findUnder(row, "time")).topLeft(), QPointF(w - 80, 114 + 15));
        QCOMPARE(QmlScene::findUnder(row, "time")->width(), 70.0);
        const QRectF bell = geometryOf(QmlScene::findUnder(row, "bell"));
        QVERIFY2(bell.left() >= name.right(), "the bell leaves the name its room");
        QVERIFY(bell.right() <= w - 80);
        QCOMPARE(QmlScene::findUnder(row, "server")->property("text").toString(), QStringLiteral("1服"));
    }

    void theOfflineBarPushesTheScreenDown()
    {
        {
            // Loaded once from the service, so its first list is kept.
            QmlScene online(&m_engine);
            QVERIFY(online.load(Servers));
            QTRY_VERIFY(!m_peer->requests.isEmpty());
            QVERIFY(m_peer->nothingMoreArrives());
            QVERIFY(!online.find("offlineBar")->isVisible());
        }
        // Without the service, so no reply comes through to take the bar away.
        RefusingPort refusing;
        // Points the app at a port that refuses connections, so every request fails.
        TestEnvironment::useService(refusing.url());
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Servers));
        QTRY_VERIFY(scene.find("offlineBar")->isVisible());
        QVERIFY(
            scene.find("offlineText")->property("text").toString().startsWith(QStringLiteral("网络不可用，显示的是 ")));
        // A scene built without a size is laid out 375 wide; the bar sits right under the 64-high
        // nav bar and is 24 high.
        QCOMPARE(geometry(scene, "offlineBar"), QRectF(0, 64, 375, 24));
        // Everything below the bar moves down by its 24.
        QCOMPARE(geometry(scene, "todayBtn").y(), 64.0 + 24 + 10);
        QCOMPARE(geometry(scene, "serverTableview").top(), 114.0 + 24);
    }

    void buttonsSwitchAndMarkTheirChoice()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Servers));
        QTRY_COMPARE(m_peer->requests.size(), 1);
        // The chosen button is drawn in #f96969 and the other in white.
        QCOMPARE(colorOf(scene.find("todayBtn")), QColor("#f96969"));
        QCOMPARE(colorOf(scene.find("torrBtn")), QColor("white"));
        scene.click(scene.find("torrBtn"));
        QTRY_COMPARE(m_peer->requests.size(), 2);
        // Tomorrow asks for type 2.
        QCOMPARE(m_peer->requests.at(1).value("type"), QStringLiteral("2"));
        QCOMPARE(colorOf(scene.find("torrBtn")), QColor("#f96969"));
        QCOMPARE(colorOf(scene.find("todayBtn")), QColor("white"));
        scene.click(scene.find("h5Btn"));
        QTRY_COMPARE(m_peer->requests.size(), 3);
        // Switching to H5 asks for plat_id 3 with type 1, and the day marking goes back to today
        // to match.
        QCOMPARE(m_peer->requests.at(2).paramText(), QStringLiteral("api=kaifubiao&plat_id=3&tgid=8999&type=1"));
        QCOMPARE(colorOf(scene.find("todayBtn")), QColor("#f96969"));
    }

    void bellAndRowTaps()
    {
        QmlScene scene(&m_engine);
        QVERIFY(scene.load(Servers));
        auto *navigator = scene.root()->property("navigator").value<Navigator *>();
        QSignalSpy details(navigator, &Navigator::gameDetailRequested);
        QTRY_COMPARE(scene.findAll("serverRow").size(), 3);
        QQuickItem *row = topmost(scene.findAll("serverRow"));
        QQuickItem *bellImage = QmlScene::findUnder(row, "bellImage");
        // The bell starts off for a row with no stored reminder.
        QVERIFY(bellImage->property("source").toString().endsWith(QStringLiteral("zbk_server_bell.svg")));
        scene.click(QmlScene::findUnder(row, "bell"));
        QVERIFY(bellImage->property("source").toString().endsWith(QStringLiteral("zbk_server_bell_on.svg")));
        QCOMPARE(details.size(), 0); // the bell is not the row
        // Setting the bell stores the reminder at once, and the second tap removes it.
        QCOMPARE(storedReminders().size(), 1);
        scene.click(QmlScene::findUnder(row, "bell"));
        QVERIFY(bellImage->property("source").toString().endsWith(QStringLiteral("zbk_server_bell.svg")));
        QCOMPARE(storedReminders().size(), 0);

        scene.click(QmlScene::findUnder(row, "name"));
        QCOMPARE(details.size(), 1);
        // The first argument is empty and the gameid comes second; "1001" is the topmost row's
        // gameid.
        QCOMPARE(details.constFirst().at(1).toString(), QStringLiteral("1001"));
        QCOMPARE(details.constFirst().at(0).toString(), QString());
    }
};

QTEST_MAIN(OpenServerViewTest)
#include "tst_open_server_view.moc"
