// "游戏礼包" and "我的礼包": the list requests and what their replies leave, the search
// text as it travels, the claim, and the copied code.
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "account/GetGiftVC.h"
#include "account/MyGiftVC.h"
#include "service/HTTP.h"
#include "store/GiftModel.h"
#include "store/TempData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using Response = TestPeer::Response;
// Needed so Response can be used as a QTest data column.
Q_DECLARE_METATYPE(TestPeer::Response)

namespace {
// One pack object with the fields the list replies carry. Every pack belongs to game 1007.
QJsonObject pack(const QString &cardid, const QString &cardname)
{
    return {{"cardid", cardid},
            {"cardname", cardname},
            {"gameid", "1007"},
            {"gamename", "星海远征"},
            {"gameicon", "http://127.0.0.1:1/i.png"}};
}

// A successful reply whose data is an object holding the packs under "list", each named after its
// id.
Response packs(const QStringList &cardids)
{
    QJsonArray list;
    for (const QString &id : cardids)
        list.append(pack(id, QStringLiteral("礼包") + id));
    return Response::ok(QJsonObject{{"list", list}});
}

QStringList cardids(const RecordListModel *model)
{
    QStringList ids;
    for (int i = 0; i < model->count(); ++i)
        ids << model->at<GiftModel>(i).cardid;
    return ids;
}

// A logged-in user with only a username and a token set.
UserModel player()
{
    UserModel user;
    user.username = QStringLiteral("xiaoming");
    user.token = QStringLiteral("tok-42");
    return user;
}

// Parameters in the sorted order in which requests are compared. gameid is always sent empty.
QString listRequest(const QString &gamename, int page)
{
    // Concatenated: the encoded name holds "%2…" sequences that arg() would fill.
    return QStringLiteral("api=cardlist&gameid=&gamename=") + gamename + QStringLiteral("&page=")
           + QString::number(page) + QStringLiteral("&plat_id=2&tgid=8999");
}
} // namespace

class GiftPacksTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;

    // An opened list showing packs 1 and 2.
    void open(GetGiftVC &vc)
    {
        m_peer->respond(QStringLiteral("cardlist"), packs({"1", "2"}));
        vc.viewDidLoad();
        QTRY_COMPARE(vc.giftAry()->count(), 2);
    }

private Q_SLOTS:
    void init()
    {
        // restart() leaves no session. Tests that need one set it themselves.
        m_env.restart(); // logged out, as at a new start
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
    }

    void openingAsksForTheFirstPageOfEveryGame()
    {
        GetGiftVC vc;
        QCOMPARE(vc.title(), QStringLiteral("游戏礼包"));
        open(vc);
        // Opening sends exactly one request.
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), QStringList{"cardlist"});
        QCOMPARE(m_peer->requests.constFirst().paramText(), listRequest(QString(), 1));
        QCOMPARE(vc.giftAry()->at<GiftModel>(1).cardname, QStringLiteral("礼包2"));
    }

    // The text is percent-encoded once. &, = and + are escaped so they cannot split or add
    // parameters, and % becomes %25, so "100%#1" is sent as "100%25%231".
    void searchTextIsEncodedOnceAndPagingKeepsIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("chinese with a space") << "天 龙"
                                              << "%E5%A4%A9%20%E9%BE%99";
        QTest::newRow("separators stay inside") << "a&page=9+b"
                                                << "a%26page%3D9%2Bb";
        QTest::newRow("percent and hash") << "100%#1"
                                          << "100%25%231";
        QTest::newRow("empty lists everything") << ""
                                                << "";
    }

    void searchTextIsEncodedOnceAndPagingKeepsIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        GetGiftVC vc;
        open(vc);
        m_peer->respond(QStringLiteral("cardlist"), packs({"7"}));
        // Submitting searches from page 1 and replaces the rows.
        QVERIFY(vc.textFieldShouldReturn(typed));
        QTRY_COMPARE(cardids(vc.giftAry()), QStringList{"7"}); // replaced
        m_peer->respond(QStringLiteral("cardlist"), packs({"8"}));
        vc.footerRefresh();
        QTRY_COMPARE(cardids(vc.giftAry()), (QStringList{"7", "8"})); // appended
        // Request 0 is the opening list, and both later pages carry the same encoded search text.
        QCOMPARE(m_peer->requests.at(1).paramText(), listRequest(sent, 1));
        QCOMPARE(m_peer->requests.at(2).paramText(), listRequest(sent, 2));
    }

    void pullUpAppendsAndPullDownReplaces()
    {
        GetGiftVC vc;
        open(vc);
        m_peer->respond(QStringLiteral("cardlist"), packs({"3"}));
        vc.footerRefresh();
        QCOMPARE(vc.page(), 2); // raised before the reply
        QTRY_COMPARE(cardids(vc.giftAry()), (QStringList{"1", "2", "3"}));
        m_peer->respond(QStringLiteral("cardlist"), packs({"1"}));
        vc.headerRefresh();
        QTRY_COMPARE(cardids(vc.giftAry()), QStringList{"1"});
        // Pull-up asked for page 2, and pull-down starts again at page 1.
        QCOMPARE(m_peer->requests.at(1).paramText(), listRequest(QString(), 2));
        QCOMPARE(m_peer->requests.at(2).paramText(), listRequest(QString(), 1));
    }

    // A null list leaves the rows on both kinds of refresh. A missing list empties them on a
    // refresh but not on a pull-up. A refusal toasts its message and keeps the rows.
    void whatAReplyLeaves_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<Response>("reply");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("toasts");
        const Response nullList = Response::ok(QJsonObject{{"list", QJsonValue::Null}});
        const Response noList = Response::ok(QJsonObject{});
        QTest::newRow("null list on a refresh") << true << nullList << QStringList{"1", "2"} << QStringList{};
        QTest::newRow("null list on a pull-up") << false << nullList << QStringList{"1", "2"} << QStringList{};
        QTest::newRow("no list on a refresh") << true << noList << QStringList{} << QStringList{};
        QTest::newRow("no list on a pull-up") << false << noList << QStringList{"1", "2"} << QStringList{};
        QTest::newRow("refused") << true << Response::refused("暂无礼包") << QStringList{"1", "2"}
                                 << QStringList{"暂无礼包"};
    }

    void whatAReplyLeaves()
    {
        QFETCH(bool, replace);
        QFETCH(Response, reply);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, toasts);
        GetGiftVC vc;
        open(vc);
        ToastLog log;
        m_peer->respond(QStringLiteral("cardlist"), reply);
        // Chooses the pull-down or the pull-up path from the row's flag.
        replace ? vc.headerRefresh() : vc.footerRefresh();
        QVERIFY(m_peer->nothingMoreArrives()); // the reply has been read
        QCOMPARE(cardids(vc.giftAry()), rows);
        QCOMPARE(log.texts, toasts);
    }

    // A reply to a search replaced meanwhile, or to an older refresh, is dropped: the rows and
    // what "领取" claims are the newer search's.
    void lateRepliesToReplacedSearchesAreDropped()
    {
        TempData::setuserdata(player());
        GetGiftVC vc;
        open(vc);
        // The older search's reply is held; the newer one is answered first.
        m_peer->respond(QStringLiteral("cardlist"), packs({"5"}).heldBack());
        vc.searchClick(QStringLiteral("旧"));
        QTRY_COMPARE(m_peer->requests.size(), 2);
        m_peer->respond(QStringLiteral("cardlist"), packs({"6"}));
        vc.searchClick(QStringLiteral("新"));
        QTRY_COMPARE(cardids(vc.giftAry()), QStringList{"6"});
        m_peer->release();
        // inFlight reaching zero shows the held reply has been read and dropped.
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0); // the held reply has been read
        QCOMPARE(cardids(vc.giftAry()), QStringList{"6"});

        m_peer->respond(QStringLiteral("getcard"), Response::ok(QJsonObject{{"card", "C"}}));
        // Row 0 is pack 6 from the newer search, and that card id is what the claim sends.
        vc.get(0);
        QTRY_COMPARE(m_peer->apis().constLast(), QStringLiteral("getcard"));
        QCOMPARE(m_peer->requests.constLast().value(QStringLiteral("cardid")), QStringLiteral("6"));

        // Same check for two refreshes in a row: the held reply to the first must not overwrite
        // the second's rows.
        m_peer->respond(QStringLiteral("cardlist"), packs({"7"}).heldBack());
        vc.headerRefresh();
        m_peer->respond(QStringLiteral("cardlist"), packs({"8"}));
        vc.headerRefresh();
        QTRY_COMPARE(cardids(vc.giftAry()), QStringList{"8"});
        m_peer->release();
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0);
        QCOMPARE(cardids(vc.giftAry()), QStringList{"8"});
    }

    // After restart there is no session, so claiming only toasts the login prompt.
    void claimLoggedOutSendsNothing()
    {
        GetGiftVC vc;
        open(vc);
        ToastLog log;
        vc.get(1);
        QCOMPARE(log.texts, QStringList{"您还没有登录，请登录后在来领取吧！"});
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), QStringList{"cardlist"});
    }

    void claimLoggedInShowsTheCode()
    {
        GetGiftVC vc;
        open(vc);
        // The user is set after the list opened. The claim reads the session at tap time.
        TempData::setuserdata(player());
        ToastLog log;
        m_peer->respond(QStringLiteral("getcard"), Response::ok(QJsonObject{{"card", "XH-2024-A7"}}));
        vc.get(1);
        QTRY_COMPARE(log.texts, QStringList{"礼包领取成功，兑换码---XH-2024-A7"});
        QCOMPARE(m_peer->first(QStringLiteral("getcard")).paramText(),
                 QStringLiteral("api=getcard&cardid=2&gameid=1007&plat_id=2&tgid=8999&token=tok-42&username=xiaoming"));
        QCOMPARE(vc.giftAry()->count(), 2); // the list is not changed by a claim
    }

    // The list is destroyed while the claim's reply is held, and the code is still toasted
    // afterwards.
    void aClaimAnsweredAfterTheListHasGoneShowsItsCode()
    {
        TempData::setuserdata(player());
        m_peer->respond(QStringLiteral("getcard"), Response::ok(QJsonObject{{"card", "LATE-7"}}).heldBack());
        {
            GetGiftVC vc;
            open(vc);
            vc.get(1);
            // Two requests means the list load plus the claim.
            QTRY_COMPARE(m_peer->requests.size(), 2);
        }
        ToastLog log;
        m_peer->release();
        QTRY_COMPARE(log.texts, QStringList{"礼包领取成功，兑换码---LATE-7"});
    }

    // The code is the claimant's: once another user logged in, or the claimant logged out,
    // nobody is shown it (it stays in the claimant's own list of packs).
    void aClaimAnsweredAfterTheSessionChangedShowsNothing_data()
    {
        QTest::addColumn<bool>("anotherUser");
        QTest::newRow("another user logged in") << true;
        QTest::newRow("logged out") << false;
    }

    void aClaimAnsweredAfterTheSessionChangedShowsNothing()
    {
        QFETCH(bool, anotherUser);
        TempData::setuserdata(player());
        m_peer->respond(QStringLiteral("getcard"), Response::ok(QJsonObject{{"card", "ALICE-7"}}).heldBack());
        GetGiftVC vc;
        open(vc);
        vc.get(1);
        QTRY_COMPARE(m_peer->requests.size(), 2);
        // The session changes while the claim's reply is held.
        if (anotherUser) {
            UserModel other;
            other.username = QStringLiteral("bob");
            other.token = QStringLiteral("tok-bob");
            TempData::setuserdata(other);
        } else {
            TempData::setuserdata(std::nullopt);
        }
        ToastLog log;
        // Nothing is toasted, so the finished exchange is what the test waits for.
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);

        m_peer->release();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(log.texts, QStringList());
    }

    void myGiftsAskWithTheSessionUser_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("paramText");
        // With no session the request still goes out, carrying the literal "(null)" for username
        // and token.
        QTest::newRow("logged out") << false << "api=mycardstrlist&plat_id=2&tgid=8999&token=(null)&username=(null)";
        QTest::newRow("logged in") << true << "api=mycardstrlist&plat_id=2&tgid=8999&token=tok-42&username=xiaoming";
    }

    void myGiftsAskWithTheSessionUser()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, paramText);
        if (loggedIn)
            TempData::setuserdata(player());
        ToastLog log;
        m_peer->respond(QStringLiteral("mycardstrlist"), Response::refused(QStringLiteral("请先登录")));
        MyGiftVC vc;
        QCOMPARE(vc.title(), QStringLiteral("我的礼包"));
        vc.viewDidLoad();
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->requests.constFirst().paramText(), paramText);
        QCOMPARE(log.texts, QStringList{"请先登录"});
        // A refusal toasts the message and leaves the list empty.
        QCOMPARE(vc.giftAry()->count(), 0);
    }

    void myGiftsAreTheDataListAndCopyTheirOwnCode()
    {
        TempData::setuserdata(player());
        QJsonObject first = pack("1", "新手礼包");
        first.insert("card", "AAAA-1111");
        QJsonObject second = pack("2", "至尊礼包");
        second.insert("card", "BBBB-2222");
        // This list's data is a bare array, not an object with "list".
        m_peer->respond(QStringLiteral("mycardstrlist"), Response::ok(QJsonArray{first, second}));
        MyGiftVC vc;
        vc.viewDidLoad();
        QTRY_COMPARE(vc.giftAry()->count(), 2);
        QCOMPARE(vc.giftAry()->at<GiftModel>(0).card, QStringLiteral("AAAA-1111"));

        // The clipboard is pre-filled so that overwriting it can be seen.
        QGuiApplication::clipboard()->setText(QStringLiteral("what was there"));
        ToastLog log;
        // Index 1 copies the second pack's own code, not the first.
        vc.copyClick(1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("BBBB-2222"));
        QCOMPARE(log.texts, QStringList{"激活码已复制到剪切板"});
    }

    void myGiftsNullDataIsAnEmptyList()
    {
        ToastLog log;
        m_peer->respond(QStringLiteral("mycardstrlist"), Response::ok(QJsonValue::Null));
        MyGiftVC vc;
        vc.viewDidLoad();
        // A null data field gives an empty list without any toast.
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(vc.giftAry()->count(), 0);
        QVERIFY(log.texts.isEmpty());
    }

    // An expiry on the reference day still counts as valid, and a form without leading zeros is
    // read too. Empty input gives an empty line, and text that is not a date is shown but not
    // treated as expired.
    void validityComesFromThePack_data()
    {
        QTest::addColumn<QString>("youxiaoqi");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("expired");
        QTest::newRow("future") << "2027-03-31"
                                << "礼包有效期：2027-03-31" << false;
        QTest::newRow("today is still valid") << "2026-12-13"
                                              << "礼包有效期：2026-12-13" << false;
        QTest::newRow("passed") << "2026-06-30"
                                << "礼包有效期：2026-06-30" << true;
        QTest::newRow("short form passed") << "2017-6-30"
                                           << "礼包有效期：2017-6-30" << true;
        QTest::newRow("none") << ""
                              << "" << false;
        QTest::newRow("unreadable") << "长期有效"
                                    << "礼包有效期：长期有效" << false;
    }

    void validityComesFromThePack()
    {
        QFETCH(QString, youxiaoqi);
        QFETCH(QString, line);
        QFETCH(bool, expired);
        QCOMPARE(MyGiftVC::validityLine(youxiaoqi), line);
        // The reference day is passed in, so the result does not depend on the clock.
        QCOMPARE(MyGiftVC::isExpired(youxiaoqi, QDate(2026, 12, 13)), expired);
    }

    void codeIsColouredFromItsFifthCharacter()
    {
        // The four-character label comes before the font tag, so the colour starts at the fifth
        // character. The code is HTML-escaped, so < and > appear as entities.
        QCOMPARE(MyGiftVC::codeLine(QStringLiteral("A<B>")),
                 QStringLiteral("激活码：<font color=\"#ffb23c\">A&lt;B&gt;</font>"));
    }
};

QTEST_MAIN(GiftPacksTest)
#include "tst_gift_packs.moc"
