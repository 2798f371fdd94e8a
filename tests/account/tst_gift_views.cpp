// The gift-pack, my-gift-pack and feedback screens as drawn: where the controls lie, the
// feedback placeholder after every kind of edit, a too-long text kept after "提交", and
// "复制" and "领取" reached by taps.
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "store/TempData.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)

using Response = TestPeer::Response;

namespace {
// Maps the item's own rectangle, with its origin at the item's top-left and the item's size, into
// the scene root's coordinates. Every expected QRectF below is therefore measured from the
// top-left of the 375×603 view, not from the item's parent.
QRectF geometry(const QmlScene &scene, QQuickItem *item)
{
    return item->mapRectToItem(scene.root(), QRectF(QPointF(), item->size()));
}

// Builds QML source whose root is an instance of the named view at 375×603, the same size each
// QmlScene here is made with, and gives it a fresh Navigator.
QByteArray view(const char *name)
{
    return QByteArray("import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Account\n") + name
           + " { width: 375; height: 603; navigator: Navigator {} }";
}

// Sends one key click per byte until the terminating zero, so it suits plain ASCII text only. Each
// click goes to whichever item holds focus in the window.
void type(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// One claimed-gift record as the mycardstrlist reply holds it. An empty youxiaoqi is how a card
// with no end date is given.
QJsonObject claimed(const QString &name, const QString &card, const QString &youxiaoqi)
{
    return {{"cardid", "1"},
            {"cardname", name},
            {"card", card},
            {"youxiaoqi", youxiaoqi},
            {"gameicon", "http://127.0.0.1:1/i.png"}};
}
// Points of a part of the picture drawn in (about) one colour: text edges blend into the
// white card, so a little way off still counts.
int pointsIn(const QImage &shot, const QRect &area, QColor colour)
{
    // Tolerance per colour channel. The highlight and the grey differ by far more than this in
    // every channel (red 0xff against 0x66 is 153 apart), so no point can count for both colours.
    constexpr int Near = 24;
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the area, so these loops
    // include both edges.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor at = shot.pixelColor(x, y);
            if (qAbs(at.red() - colour.red()) <= Near && qAbs(at.green() - colour.green()) <= Near
                && qAbs(at.blue() - colour.blue()) <= Near)
                ++count;
        }
    return count;
}
} // namespace

class GiftViewsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Recreated in init for every test, after the environment is restarted, so each test starts
    // logged out with a new peer.
    std::unique_ptr<TestPeer> m_peer;
    // One engine is shared by every test, so the import path added in initTestCase holds for all
    // scenes.
    QQmlEngine m_engine;

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void init()
    {
        m_env.restart(); // logged out, as at a new start
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
    }

    void giftListLaysOutAndClaimsFromTheButton()
    {
        m_peer->respond(QStringLiteral("cardlist"),
                        Response::ok(QJsonObject{
                            {"list", QJsonArray{QJsonObject{
                                         {"cardid", "9"}, {"cardname", "新手礼包"}, {"gamename", "星海远征"}}}}}));
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("GetGiftView")));
        // Rows appear only after the cardlist reply has been read, hence the retrying check before
        // any geometry is measured.
        QTRY_VERIFY(scene.find(QStringLiteral("giftRow0")));
        // The search button sits inside the right end of the search box: both end at x = 345 (30 +
        // 315 and 305 + 40).
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("searchBox"))), QRectF(30, 10, 315, 30));
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("searchButton"))), QRectF(305, 10, 40, 30));
        // The table starts at 60 and fills the rest of the view: 60 + 543 = 603.
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("giftTableview"))), QRectF(0, 60, 375, 543));
        QQuickItem *row = scene.find(QStringLiteral("giftRow0"));
        QCOMPARE(row->height(), 80.0);
        // Row 0 starts at the table's top (60), so the button lies 10 points into the 80-high row.
        // Its right edge at 365 leaves 10 points to the view's edge.
        QCOMPARE(geometry(scene, scene.findUnder(row, QStringLiteral("claimButton"))), QRectF(315, 70, 50, 50));

        // Created just before the tap, so only the toast the tap causes is recorded.
        ToastLog log;
        scene.click(scene.findUnder(row, QStringLiteral("claimButton")));
        // The environment is logged out after init, so claiming produces the login prompt and
        // nothing else.
        QCOMPARE(log.texts, QStringList{"您还没有登录，请登录后在来领取吧！"});
    }

    void searchButtonSendsTheTypedText()
    {
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("GetGiftView")));
        // Loading the view sends the first list request by itself. Waiting for it makes sure the
        // next request counted is the search.
        QTRY_COMPARE(m_peer->requests.size(), 1);
        // The text is set directly, not typed, so it can hold a space and non-ASCII characters.
        scene.find(QStringLiteral("searchField"))->setProperty("text", QStringLiteral("天 龙"));
        scene.click(scene.find(QStringLiteral("searchButton")));
        QTRY_COMPARE(m_peer->requests.size(), 2);
        // The typed text reaches the service percent-encoded as UTF-8, with the space as %20
        // rather than +.
        QCOMPARE(m_peer->requests.at(1).value(QStringLiteral("gamename")), QStringLiteral("%E5%A4%A9%20%E9%BE%99"));
    }

    void myGiftCardsShowTheirOwnDateAndCopyTheirCode()
    {
        m_peer->respond(QStringLiteral("mycardstrlist"),
                        Response::ok(QJsonArray{claimed("新手礼包", "AAAA-1111", "2099-12-31"),
                                                claimed("至尊礼包", "BBBB-2222", "2001-01-31"),
                                                claimed("长期礼包", "CCCC-3333", "")}));
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("MyGiftView")));
        // Waiting for row 2 means all three cards have been built.
        QTRY_VERIFY(scene.find(QStringLiteral("myGiftRow2")));

        QQuickItem *first = scene.find(QStringLiteral("myGiftRow0"));
        QCOMPARE(geometry(scene, scene.findUnder(first, QStringLiteral("giftCard"))), QRectF(10, 5, 355, 70));
        QCOMPARE(geometry(scene, scene.findUnder(first, QStringLiteral("copyButton"))), QRectF(305, 25, 50, 30));
        // Row 1 starts at 80, which matches the 70-high card with 5 points of margin above and
        // below it.
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("myGiftRow1"))).top(), 80.0);

        auto timeLine = [&](int row) {
            return scene.findUnder(scene.find(QStringLiteral("myGiftRow%1").arg(row)), QStringLiteral("timeLab"));
        };
        auto expiredTag = [&](int row) {
            return scene.findUnder(scene.find(QStringLiteral("myGiftRow%1").arg(row)), QStringLiteral("expiredTag"));
        };
        // Before any date is set, 2099-12-31 counts as still valid and 2001-01-31 as expired. Row
        // 2's empty date hides its time line altogether.
        QVERIFY(timeLine(0)->isVisible());
        QVERIFY(!expiredTag(0)->isVisible());
        QVERIFY(expiredTag(1)->isVisible());
        QVERIFY(!timeLine(2)->isVisible());
        // The rows follow the day they are read against.
        scene.root()->property("vc").value<QObject *>()->setProperty("today", QDate(2100, 1, 1));
        QVERIFY(expiredTag(0)->isVisible());
        // Row 2 has no time line, and its description is then placed at y = 25 within the row.
        QCOMPARE(scene.findUnder(scene.find(QStringLiteral("myGiftRow2")), QStringLiteral("desLab"))->y(), 25.0);

        ToastLog log;
        scene.click(scene.findUnder(scene.find(QStringLiteral("myGiftRow1")), QStringLiteral("copyButton")));
        // Row 1's own code is copied, not row 0's, so each button carries its own card's code.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("BBBB-2222"));
        QCOMPARE(log.texts, QStringList{"激活码已复制到剪切板"});
    }

    void codeIsDrawnInTheHighlightColourAfterItsLabel()
    {
        // The code holds < and &, which markup-based text treats specially. The colour checks
        // below need the code's area drawn in the highlight colour only.
        m_peer->respond(QStringLiteral("mycardstrlist"),
                        Response::ok(QJsonArray{claimed("新手礼包", "W<1-1&1", "2099-12-31")}));
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("MyGiftView")));
        QTRY_VERIFY(scene.find(QStringLiteral("myGiftRow0")));
        QQuickItem *line = scene.findUnder(scene.find(QStringLiteral("myGiftRow0")), QStringLiteral("desLab"));
        // The label before the code is part of the same text item.
        QVERIFY(line->property("text").toString().startsWith(QStringLiteral("激活码：")));

        // toAlignedRect rounds outward to whole pixels, so no drawn point at the edge is lost.
        const QRect drawn = geometry(scene, line).toAlignedRect();
        // The label's width in the item's own font splits the drawn line in two: everything left
        // of it is the label, everything right of it is the code.
        const int labelWidth
            = qCeil(QFontMetricsF(line->property("font").value<QFont>()).horizontalAdvance(QStringLiteral("激活码：")));
        const QRect label(drawn.left(), drawn.top(), labelWidth, drawn.height());
        const QRect code(drawn.left() + labelWidth, drawn.top(), drawn.width() - labelWidth, drawn.height());
        const QColor highlight(0xff, 0xb2, 0x3c);
        const QColor grey(0x66, 0x66, 0x66);

        // Grabbed again until the code's colour appears, since drawing can lag behind loading. The
        // remaining checks then use a single shot.
        QTRY_VERIFY(pointsIn(scene.grab(), code, highlight) > 0);
        const QImage shot = scene.grab();
        QVERIFY(pointsIn(shot, label, grey) > 0); // the label is drawn, in the text's grey
        // Each area must hold one colour only: no highlight in the label and no grey in the code.
        QCOMPARE(pointsIn(shot, label, highlight), 0);
        QCOMPARE(pointsIn(shot, code, grey), 0);
    }

    void feedbackLaysOutAsDrawn()
    {
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("SuggestView")));
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("qqBox"))), QRectF(20, 30, 335, 40));
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("phoneBox"))), QRectF(20, 80, 335, 40));
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("contentBox"))), QRectF(20, 150, 335, 150));
        // The placeholder sits 3 points inside the content box on both axes (20 + 3, 150 + 3).
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("placeLab"))), QRectF(23, 153, 335, 60));
        QCOMPARE(geometry(scene, scene.find(QStringLiteral("submitButton"))), QRectF(30, 320, 315, 40));
    }

    void placeholderShowsExactlyWhenTheTextIsEmpty()
    {
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("SuggestView")));
        QQuickItem *text = scene.find(QStringLiteral("contentText"));
        QQuickItem *placeholder = scene.find(QStringLiteral("placeLab"));
        QVERIFY(placeholder->isVisible());
        // Typing by key clicks needs the text area to hold focus first.
        text->forceActiveFocus();
        type(scene.window(), "ab");
        QCOMPARE(text->property("text").toString(), QStringLiteral("ab"));
        QVERIFY(!placeholder->isVisible());
        // Deleting the first character leaves text.
        QMetaObject::invokeMethod(text, "remove", Q_ARG(int, 0), Q_ARG(int, 1));
        QVERIFY(!placeholder->isVisible());
        // The cursor is still at the end, so Backspace removes the last character and leaves the
        // text empty.
        QTest::keyClick(scene.window(), Qt::Key_Backspace);
        QVERIFY(placeholder->isVisible());
        // A whole selection deleted at once.
        type(scene.window(), "xyz");
        QVERIFY(!placeholder->isVisible());
        QMetaObject::invokeMethod(text, "selectAll");
        // selectAll followed by Delete removes "xyz" in a single edit.
        QTest::keyClick(scene.window(), Qt::Key_Delete);
        QCOMPARE(text->property("text").toString(), QString());
        QVERIFY(placeholder->isVisible());
    }

    void tooLongFeedbackIsKeptAndExplained()
    {
        QmlScene scene(&m_engine, {375, 603});
        QVERIFY(scene.load(view("SuggestView")));
        QQuickItem *room = scene.find(QStringLiteral("roomLab"));
        // Before anything is entered, the counter shows the remaining room.
        QVERIFY(room->property("text").toString().startsWith(QStringLiteral("还可输入 ")));
        // 200 copies of one CJK character. The counter switching to the too-long message shows
        // this length is over the limit.
        const QString longText(200, QChar(0x5929));
        // A contact is filled in as well, so the test can show that it also survives the refused
        // submit.
        scene.find(QStringLiteral("qqText"))->setProperty("text", QStringLiteral("10001"));
        scene.find(QStringLiteral("contentText"))->setProperty("text", longText);
        QCOMPARE(room->property("text").toString(), QStringLiteral("反馈内容过长，请精简后再提交"));

        ToastLog log;
        scene.click(scene.find(QStringLiteral("submitButton")));
        QCOMPARE(log.texts, QStringList{"反馈内容过长，请精简后再提交"});
        // Waits a while for any request. None arriving, and the list staying empty, show the
        // submit was stopped before anything was sent.
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());
        // The refused submit clears neither field.
        QCOMPARE(scene.find(QStringLiteral("contentText"))->property("text").toString(), longText);
        QCOMPARE(scene.find(QStringLiteral("qqText"))->property("text").toString(), QStringLiteral("10001"));
    }
};

QTEST_MAIN(GiftViewsTest)
#include "tst_gift_views.moc"
