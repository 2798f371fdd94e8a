// The mobile game's detail page: the two chained requests, what a refusal leaves, the
// gift-pack claim, the download and the screenshot viewer.
#include "AddressCatcher.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/FileDownloads.h"
#include "app/kit/OverlayCenter.h"
#include "catalogue/GameCell.h"
#include "discover/GameDetailVC.h"
#include "service/HTTP.h"
#include "store/GiftModel.h"
#include "store/TempData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {
// Drives GameDetailVC without a view against a TestPeer that answers queued responses by API name.
// Opening the page sends gameinfo, and only when that returns a game does it send cardlist for the
// game; the page counts as built once both have arrived. Claims through getGift need a logged-in
// user in TempData and a valid gift index. Downloads go through downloadgame and FileDownloads,
// which a GameCell row for the same game also shows. Failure is the toast expected when a request
// gets no usable answer, such as an HTTP 500.
const QString Failure = QStringLiteral("获取网络数据失败，请检查您的网络");

QJsonObject starfleet()
{
    // The one game record used across these tests; id 12 and gameid 1007 match what openBuilt
    // sets, and only two screenshots are given so the empty third slot can be seen.
    return {{"id", "12"},
            {"gameid", "1007"},
            {"gamename", "星海远征"},
            {"app_discount", "3.5"},
            {"genrename", "策略"},
            {"gamedes", "驾驶星舰"},
            {"gameicon", "http://127.0.0.1:1/i.png"},
            {"screenshot1", "http://127.0.0.1:1/s1.png"},
            {"screenshot2", "http://127.0.0.1:1/s2.png"}};
}

QJsonObject giftList(const QJsonValue &list)
{
    return {{"list", list}};
}

QJsonArray twoGifts()
{
    // The second pack names gameid 1008, unlike the page's 1007, so a claim test can show the
    // request carries the pack's own game id.
    return {QJsonObject{{"cardid", "501"}, {"cardname", "新手礼包"}, {"gameid", "1007"}, {"gamename", "星海远征"}},
            QJsonObject{{"cardid", "502"}, {"cardname", "至尊礼包"}, {"gameid", "1008"}, {"gamename", "星海远征"}}};
}

// A logged-in user whose username and token must appear as parameters of the getcard request.
UserModel player()
{
    UserModel user;
    user.username = QStringLiteral("xiaoming");
    user.token = QStringLiteral("tok-42");
    return user;
}
} // namespace

// Registers TestPeer::Response so whole answers can be data-table columns in whatARefusalLeaves.
Q_DECLARE_METATYPE(TestPeer::Response)

class GameDetailTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;

    // A page opened from a home row whose game and gift packs have arrived.
    void openBuilt(GameDetailVC &vc)
    {
        // Both answers are queued before viewDidLoad, because gameinfo is sent at once and
        // cardlist follows as soon as gameinfo is answered.
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::ok(starfleet()));
        m_peer->respond(QStringLiteral("cardlist"), TestPeer::Response::ok(giftList(twoGifts())));
        vc.setProperty("gid", QStringLiteral("12"));
        vc.setProperty("gameid", QStringLiteral("1007"));
        vc.viewDidLoad();
        // Claim, download and screenshot tests depend on the game and gift list being in place, so
        // they all wait here first.
        QTRY_VERIFY(vc.built());
    }

private Q_SLOTS:
    // A fresh peer for each test, so no unused answer is left for the next one.
    void init()
    {
        m_env.restart(); // logged out, as at a new start
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
    }

    void gameInfoThenGiftsThenThePage()
    {
        GameDetailVC vc;
        // This opener name is never shown; the title checked below comes from the gameinfo answer
        // instead.
        vc.setProperty("gamename", QStringLiteral("来自列表的名字"));
        openBuilt(vc);
        QCOMPARE(m_peer->apis(), (QStringList{"gameinfo", "cardlist"}));
        // The opener's gid goes out as id, and its gameid as gameid.
        QCOMPARE(m_peer->requests.at(0).paramText(),
                 QStringLiteral("api=gameinfo&gameid=1007&id=12&plat_id=2&tgid=8999"));
        // Page 0: the gift list asks without a page key, for the game the service named.
        QCOMPARE(m_peer->requests.at(1).paramText(),
                 QStringLiteral("api=cardlist&gameid=1007&gamename=&plat_id=2&tgid=8999"));
        QCOMPARE(vc.title(), QStringLiteral("星海远征"));
        QCOMPARE(vc.giftAry()->count(), 2);
        QCOMPARE(vc.giftAry()->at<GiftModel>(1).cardname, QStringLiteral("至尊礼包"));
        // Three slots are listed even though the answer has no screenshot3, so the last one is
        // empty.
        QCOMPARE(vc.imgAry(), (QStringList{"http://127.0.0.1:1/s1.png", "http://127.0.0.1:1/s2.png", ""}));
        QCOMPARE(vc.discountText(), QStringLiteral("3.5折"));
    }

    void openerValuesGoIntoTheGameInfoRequest_data()
    {
        QTest::addColumn<QString>("gid");
        QTest::addColumn<QString>("gameid");
        QTest::addColumn<QString>("paramText");
        QTest::newRow("game row") << "12"
                                  << "1007"
                                  << "api=gameinfo&gameid=1007&id=12&plat_id=2&tgid=8999";
        // Each opener sets only the values it has, and an unset one goes out as an empty
        // parameter: a banner with gid 88 sends gameid= and id=88.
        QTest::newRow("banner") << "88" << QString() << "api=gameinfo&gameid=&id=88&plat_id=2&tgid=8999";
        QTest::newRow("server schedule") << QString() << "1007"
                                         << "api=gameinfo&gameid=1007&id=&plat_id=2&tgid=8999";
    }

    void openerValuesGoIntoTheGameInfoRequest()
    {
        QFETCH(QString, gid);
        QFETCH(QString, gameid);
        QFETCH(QString, paramText);
        // Refusing gameinfo stops the page after its first request, so exactly one request is
        // compared.
        m_peer->respond(QStringLiteral("gameinfo"), TestPeer::Response::refused(QStringLiteral("x")));
        OverlayCenter overlays;
        GameDetailVC vc;
        // A null string in the table means the property is not set at all, which is different from
        // setting it to an empty string.
        if (!gid.isNull())
            vc.setProperty("gid", gid);
        if (!gameid.isNull())
            vc.setProperty("gameid", gameid);
        vc.viewDidLoad();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QCOMPARE(m_peer->requests.constFirst().paramText(), paramText);
    }

    // Each row queues an info answer and a gifts answer and lists the requests, toasts and page
    // state that must follow. A lost answer shows Failure, a refusal shows the service's own
    // words, and a refused or lost gift answer leaves the title set but the page unbuilt.
    void whatARefusalLeaves_data()
    {
        QTest::addColumn<TestPeer::Response>("info");
        QTest::addColumn<TestPeer::Response>("gifts");
        QTest::addColumn<QStringList>("apis");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("built");
        QTest::addColumn<int>("giftCount");
        QTest::addColumn<bool>("gameMissing");

        const auto ok = TestPeer::Response::ok(starfleet());
        const QStringList both{"gameinfo", "cardlist"};
        // When gameinfo fails no cardlist request is made, so the second answer in these rows is
        // never consumed.
        QTest::newRow("info refused") << TestPeer::Response::refused("游戏不存在") << TestPeer::Response()
                                      << QStringList{"gameinfo"} << QStringList{"游戏不存在"} << "" << false << 0
                                      << false;
        QTest::newRow("info lost") << TestPeer::Response::raw(500, "busy") << TestPeer::Response()
                                   << QStringList{"gameinfo"} << QStringList{Failure} << "" << false << 0 << false;
        // Asking for the packs of no game would list every game's packs.
        QTest::newRow("info without data") << TestPeer::Response::ok(QJsonValue()) << TestPeer::Response()
                                           << QStringList{"gameinfo"} << QStringList{} << "" << false << 0 << true;
        // From here on gameinfo succeeds, so the title is set from it whatever the gift answer
        // does.
        QTest::newRow("gifts refused") << ok << TestPeer::Response::refused("礼包服务维护中") << both
                                       << QStringList{"礼包服务维护中"} << "星海远征" << false << 0 << false;
        QTest::newRow("gifts lost") << ok << TestPeer::Response::raw(500, "busy") << both << QStringList{Failure}
                                    << "星海远征" << false << 0 << false;
        // A null list, a missing list key and null data all count as an empty gift list: the page
        // is built with no gifts and no toast.
        QTest::newRow("list null") << ok << TestPeer::Response::ok(giftList(QJsonValue())) << both << QStringList{}
                                   << "星海远征" << true << 0 << false;
        QTest::newRow("no list key") << ok << TestPeer::Response::ok(QJsonObject()) << both << QStringList{}
                                     << "星海远征" << true << 0 << false;
        QTest::newRow("data null") << ok << TestPeer::Response::ok(QJsonValue()) << both << QStringList{} << "星海远征"
                                   << true << 0 << false;
    }

    void whatARefusalLeaves()
    {
        QFETCH(TestPeer::Response, info);
        QFETCH(TestPeer::Response, gifts);
        QFETCH(QStringList, apis);
        QFETCH(QStringList, toasts);
        QFETCH(QString, title);
        QFETCH(bool, built);
        QFETCH(int, giftCount);
        QFETCH(bool, gameMissing);

        ToastLog shown;
        m_peer->respond(QStringLiteral("gameinfo"), info);
        m_peer->respond(QStringLiteral("cardlist"), gifts);
        GameDetailVC vc;
        QSignalSpy builtChanges(&vc, &GameDetailVC::builtChanged);
        vc.setProperty("gameid", QStringLiteral("1007"));
        vc.viewDidLoad();
        // Waits for the expected number of requests, then checks that none follows, such as a
        // cardlist after a failed gameinfo.
        QTRY_COMPARE(m_peer->requests.size(), apis.size());
        QVERIFY(m_peer->nothingMoreArrives());
        // builtChanged fires once when the page ends built or marked missing, and not at all on
        // the rows where a request failed.
        QCOMPARE(builtChanges.size(), built || gameMissing ? 1 : 0);
        QCOMPARE(m_peer->apis(), apis);
        QCOMPARE(shown.texts, toasts);
        QCOMPARE(vc.title(), title);
        QCOMPARE(vc.built(), built);
        QCOMPARE(vc.giftAry()->count(), giftCount);
        QCOMPARE(vc.gameMissing(), gameMissing);
    }

    void claimWhileLoggedOutSendsNothing()
    {
        GameDetailVC vc;
        openBuilt(vc);
        ToastLog shown;
        // Still logged out from init, the claim only shows the login toast, and no getcard request
        // leaves.
        vc.getGift(0);
        QCOMPARE(shown.texts, QStringList{"您还没有登录，请登录后在来领取吧！"});
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), (QStringList{"gameinfo", "cardlist"}));
    }

    void claimWhileLoggedIn()
    {
        GameDetailVC vc;
        openBuilt(vc);
        TempData::setuserdata(player());
        ToastLog shown;

        m_peer->respond(QStringLiteral("getcard"), TestPeer::Response::ok(QJsonObject{{"card", "XH-7F3K-9Q"}}));
        // Index 1 picks the second pack, so cardid 502 goes out with that pack's gameid 1008, plus
        // the username and token from player().
        vc.getGift(1);
        QTRY_COMPARE(shown.texts.size(), 1);
        QCOMPARE(shown.texts, QStringList{"礼包领取成功，兑换码---XH-7F3K-9Q"});
        // The pack's own game id, not the page's.
        QCOMPARE(
            m_peer->requests.last().paramText(),
            QStringLiteral("api=getcard&cardid=502&gameid=1008&plat_id=2&tgid=8999&token=tok-42&username=xiaoming"));

        // The row stays as it was and claims again; a refusal shows the service's words.
        m_peer->respond(QStringLiteral("getcard"), TestPeer::Response::refused(QStringLiteral("礼包已领完")));
        vc.getGift(1);
        QTRY_COMPARE(shown.texts.size(), 2);
        QCOMPARE(shown.texts.last(), QStringLiteral("礼包已领完"));
        QCOMPARE(vc.giftAry()->count(), 2);

        // A lost answer shows Failure. Three claims sent three getcard requests, so neither a
        // success nor a refusal blocks later claims.
        m_peer->respond(QStringLiteral("getcard"), TestPeer::Response::raw(500, "busy"));
        vc.getGift(0);
        QTRY_COMPARE(shown.texts.size(), 3);
        QCOMPARE(shown.texts.last(), Failure);
        QCOMPARE(m_peer->apis().count(QStringLiteral("getcard")), 3);
    }

    void claimOfNoRowSendsNothing()
    {
        GameDetailVC vc;
        openBuilt(vc);
        TempData::setuserdata(player());
        // With two packs, index 2 is one past the end and -1 is negative; neither sends a request.
        vc.getGift(2);
        vc.getGift(-1);
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), (QStringList{"gameinfo", "cardlist"}));
    }

    // The getcard answer is held back until the page has been destroyed. Releasing it afterwards
    // must still produce the success toast with the code, so that toast cannot depend on the page
    // being alive.
    void aClaimAnsweredAfterThePageIsGoneStillShowsItsCode()
    {
        ToastLog shown;
        TempData::setuserdata(player());
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);
        {
            GameDetailVC vc;
            openBuilt(vc);
            m_peer->respond(QStringLiteral("getcard"),
                            TestPeer::Response::ok(QJsonObject{{"card", "LATE"}}).heldBack());
            vc.getGift(0);
            // Three requests (gameinfo, cardlist and the held getcard) mean the claim has left
            // before the page goes.
            QTRY_COMPARE(m_peer->requests.size(), 3);
        }
        m_peer->release();
        QTRY_COMPARE(shown.texts, QStringList{"礼包领取成功，兑换码---LATE"});
    }

    void downloadOpensTheServicesStoreLink()
    {
        AddressCatcher catcher({QStringLiteral("market")});
        GameDetailVC vc;
        openBuilt(vc);
        const QString link = QStringLiteral("market://details?id=com.example.game1007");
        m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(link));
        vc.downGame();
        QTRY_COMPARE(catcher.opened, QList<QUrl>{QUrl(link)});
        QCOMPARE(m_peer->requests.last().paramText(),
                 QStringLiteral("api=downloadgame&client_type=3&gameid=1007&plat_id=2&tgid=8999"));
    }

    void pageAndRowsShowTheGamesOneDownload()
    {
        const QByteArray path = "/files/1007.apk";
        // The file is 64 KiB in all, and the peer stalls the first answer after 16 KiB, so
        // progress holds at 16/64 = 0.25 and the title reads "25%".
        const QByteArray bytes = QByteArray(48 * 1024, 'a') + QByteArray(16 * 1024, 'b');
        m_peer->serveFile(path, bytes, "\"v1\"");
        m_peer->breakNextFileAnswer(path, 16 * 1024, TestPeer::Response::Ending::Stall);
        // The test program's later pages start without it.
        const auto forget = qScopeGuard([] { FileDownloads::shared().remove(QStringLiteral("1007")); });
        GameDetailVC vc;
        openBuilt(vc);
        QCOMPARE(vc.download()->title(), QStringLiteral("下载"));
        m_peer->respond(QStringLiteral("downloadgame"),
                        TestPeer::Response::ok(m_peer->url().toString() + QString::fromLatin1(path)));
        vc.downGame();
        QTRY_COMPARE(vc.download()->title(), QStringLiteral("25%"));
        QCOMPARE(vc.download()->progress(), 0.25);

        // A row for the same game shows the same state as the page, because FileDownloads tracks
        // the download under the game id 1007 rather than per page or row.
        GameCell row;
        row.setCellData(GameModel::modelWithDict(starfleet()));
        QCOMPARE(row.download()->title(), QStringLiteral("25%"));
        vc.downGame(); // pauses it, for the row too
        QCOMPARE(row.download()->title(), QStringLiteral("继续"));
        row.downloadTapped(); // and the row resumes it, for the page too
        // The resumed download runs to the end, so the title becomes "打开" and progress reads -1.0.
        QTRY_COMPARE(vc.download()->title(), QStringLiteral("打开"));
        QCOMPARE(vc.download()->progress(), -1.0);

        AddressCatcher catcher({QStringLiteral("file")});
        // A finished download is opened as a local file, and no second downloadgame request is
        // sent.
        vc.downGame();
        QCOMPARE(catcher.opened.size(), 1);
        QVERIFY(catcher.opened.constFirst().isLocalFile());
        QCOMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), 1);
    }

    void screenshotTapOpensTheViewerThere()
    {
        GameDetailVC vc;
        openBuilt(vc);
        QSignalSpy viewer(&vc, &GameDetailVC::showImageViewer);
        vc.tapHandle(1);
        vc.tapHandle(3); // there is no fourth
        QCOMPARE(viewer.size(), 1);
        // The viewer receives the full image list, including the empty third slot, along with the
        // tapped index.
        QCOMPARE(viewer.at(0).at(0).toStringList(), vc.imgAry());
        QCOMPARE(viewer.at(0).at(1).toInt(), 1);
    }

    // Examples only: 320-wide screens 480 and 568 tall get 150, while 375 × 667, 320 × 667 and the
    // landscape 480 × 320 get 200.
    void screenshotStripHeight_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<qreal>("height");
        QTest::newRow("320 × 480") << QSizeF(320, 480) << qreal(150);
        QTest::newRow("320 × 568") << QSizeF(320, 568) << qreal(150);
        QTest::newRow("375 × 667") << QSizeF(375, 667) << qreal(200);
        QTest::newRow("320 × 667") << QSizeF(320, 667) << qreal(200);
        QTest::newRow("480 × 320") << QSizeF(480, 320) << qreal(200);
    }

    void screenshotStripHeight()
    {
        QFETCH(QSizeF, screen);
        QFETCH(qreal, height);
        // No viewDidLoad is called, so this page sends no request; only the size passed in is
        // given.
        QCOMPARE(GameDetailVC().screenshotStripHeight(screen), height);
    }
};

QTEST_MAIN(GameDetailTest)
#include "tst_game_detail.moc"
