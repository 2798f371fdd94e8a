// The search screen against the scripted peer: the exact request of each action, the reply
// rules of the list, the hot games and the genres, which panel shows, what opens, and the
// texts searched before.
#include "GameNames.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "discover/SearchVC.h"
#include "service/HTTP.h"
#include "store/DBHelper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using Response = TestPeer::Response;
// Registers Response with the meta-type system, so it can be a QTest data column and be read back
// by QFETCH in hotRepliesOtherThanListsChangeNothing.
Q_DECLARE_METATYPE(TestPeer::Response)

namespace {
// Builds count game objects numbered from 1, with every value a string: id is i, gameid is 1000 +
// i, gamename is prefix + i, and all share one client_type. For example games("热门", 2) gives 热门1
// (id "1", gameid "1001") and 热门2 (id "2", gameid "1002"), so lists built by separate calls repeat
// the same ids.
QJsonArray games(const QString &prefix, int count, const QString &clientType = QStringLiteral("2"))
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(i)},
                                {"gameid", QString::number(1000 + i)},
                                {"gamename", prefix + QString::number(i)},
                                {"client_type", clientType}});
    return list;
}

// Builds count genres in order, with genre_id i and genre_name 类型i.
QJsonArray genres(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"genre_id", QString::number(i)}, {"genre_name", QStringLiteral("类型%1").arg(i)}});
    return list;
}

// The parameter text of a game-list request, keys in wire order.
QString listRequest(const QString &gamename, const QString &genre, int page, const QString &platform,
                    const QString &clientType, int sort, const QString &letter)
{
    // Joined, not formatted: encoded texts hold "%" followed by digits.
    return QStringLiteral("api=gamelist&client_type=") + clientType + QStringLiteral("&gamename=") + gamename
           + QStringLiteral("&genre_name=") + genre + QStringLiteral("&page=") + QString::number(page)
           + QStringLiteral("&plat_id=") + platform + QStringLiteral("&sort=") + QString::number(sort)
           + QStringLiteral("&tgid=8999&zimu=") + letter;
}

// A list request for the mobile catalogue, where plat_id and client_type are both "2".
QString mobile(const QString &gamename, const QString &genre, int page, int sort, const QString &letter)
{
    return listRequest(gamename, genre, page, QStringLiteral("2"), QStringLiteral("2"), sort, letter);
}

const QString KingText = QStringLiteral("%E7%8E%8B%E8%80%85%20%E8%8D%A3%E8%80%80"); // "王者 荣耀"
const QString RolePlay = QStringLiteral("%E8%A7%92%E8%89%B2%E6%89%AE%E6%BC%94"); // "角色扮演"
} // namespace

// Each test starts from a fresh environment and peer made in init(). Each test builds its own
// SearchVC, and requests are counted from zero once load() has run.
class SearchTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    // Records every request it receives in requests, in arrival order. respond() sets the reply
    // for one api and setDefault() answers the others.
    std::unique_ptr<TestPeer> m_peer;

    // Loads the screen and waits until its hot games have been asked for.
    void load(SearchVC &vc)
    {
        // Cleared first, so the wait below counts only the request the screen makes while loading.
        m_peer->requests.clear();
        vc.viewDidLoad();
        // Loading makes exactly one request, for the hot games. nothingMoreArrives then checks
        // that no second one follows.
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QVERIFY(m_peer->nothingMoreArrives());
        // Cleared again, so each test indexes its own requests from 0 and its counts exclude the
        // hot games.
        m_peer->requests.clear();
    }

    // One action of a table row: "search:TEXT", "more", "refresh", "newest", "letter:L",
    // "genre:NAME", "discount:ROW" or "segment:INDEX".
    static void act(SearchVC &vc, const QString &step)
    {
        // The text before the first colon. A step with no colon is all verb.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        // Everything after the first colon, later colons included, so "search:a:b" searches "a:b"
        // and "search:" searches the empty text. A genre step always passes id 7, and only the
        // name reaches the request.
        const QString value = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("search"))
            vc.search(value);
        else if (verb == QLatin1String("more"))
            vc.footerRefresh();
        else if (verb == QLatin1String("refresh"))
            vc.headerRefresh();
        else if (verb == QLatin1String("newest"))
            vc.to_zx();
        else if (verb == QLatin1String("letter"))
            vc.chooseWord(value);
        else if (verb == QLatin1String("genre"))
            vc.chooseGenre(GenreModel{QStringLiteral("7"), value});
        else if (verb == QLatin1String("discount"))
            vc.discountTap(value.toInt());
        else if (verb == QLatin1String("segment"))
            vc.segmentClick(value.toInt());
        else
            QFAIL(qPrintable(QStringLiteral("unknown step %1").arg(step)));
    }

private Q_SLOTS:
    // Runs before every test function, so a reply set in one test never reaches the next.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        // startServing gives null when it cannot serve, and the QVERIFY then stops the test before
        // anything uses the peer.
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        // Answers the hot games, and every list request without its own reply, with three mobile
        // rows 游戏1 to 游戏3.
        m_peer->setDefault(Response::ok(games(QStringLiteral("游戏"), 3)));
        // The tables exist before any SearchVC reads or stores its search texts.
        DBHelper().inittables();
    }

    // Each row gives the steps taken in order and the exact parameter text of every request they
    // cause, one request per step. The rules shown: gamename is percent-encoded with spaces as
    // %20. Sort is 1 by default; discount row 0 gives 2 and row 1 gives 3. Letter, genre and
    // search text replace one another. Segment 1 sends client_type 4 with an empty plat_id and
    // empty filters.
    void actionsSendTheirRequest_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("Chinese text with a space, then the next page")
            << QStringList{"search:王者 荣耀", "more"}
            << QStringList{mobile(KingText, "", 1, 1, ""), mobile(KingText, "", 2, 1, "")};
        // Encoded as %26, %3D and %2B, so the typed text cannot add a parameter or override one
        // such as page.
        QTest::newRow("& = + stay inside gamename")
            << QStringList{"search:a&page=9+b"} << QStringList{mobile("a%26page%3D9%2Bb", "", 1, 1, "")};
        QTest::newRow("% and # are encoded too")
            << QStringList{"search:100%#1"} << QStringList{mobile("100%25%231", "", 1, 1, "")};
        QTest::newRow("letter after genre drops the genre")
            << QStringList{"genre:角色扮演", "letter:B"}
            << QStringList{mobile("", RolePlay, 1, 1, ""), mobile("", "", 1, 1, "B")};
        QTest::newRow("text after letter drops the letter")
            << QStringList{"letter:C", "search:x"} << QStringList{mobile("", "", 1, 1, "C"), mobile("x", "", 1, 1, "")};
        // The letter survives paging and the discount order, but the discount order starts again
        // at page 1.
        QTest::newRow("discount order after three pages keeps the letter")
            << QStringList{"letter:C", "more", "more", "discount:1"}
            << QStringList{mobile("", "", 1, 1, "C"), mobile("", "", 2, 1, "C"), mobile("", "", 3, 1, "C"),
                           mobile("", "", 1, 3, "C")};
        QTest::newRow("discount order keeps the search text, and its pages keep the order")
            << QStringList{"search:王者 荣耀", "discount:0", "more"}
            << QStringList{mobile(KingText, "", 1, 1, ""), mobile(KingText, "", 1, 2, ""),
                           mobile(KingText, "", 2, 2, "")};
        // newest resets the genre and the sort together, back to sort 1.
        QTest::newRow("newest clears every filter")
            << QStringList{"genre:角色扮演", "discount:0", "newest"}
            << QStringList{mobile("", RolePlay, 1, 1, ""), mobile("", RolePlay, 1, 2, ""), mobile("", "", 1, 1, "")};
        QTest::newRow("pull-down returns to page 1")
            << QStringList{"search:abc", "more", "refresh"}
            << QStringList{mobile("abc", "", 1, 1, ""), mobile("abc", "", 2, 1, ""), mobile("abc", "", 1, 1, "")};
        // The H5 load also drops the search text "abc", and its next page keeps client type 4.
        QTest::newRow("H5 switch: no platform, client type 4, filters empty")
            << QStringList{"search:abc", "segment:1", "more"}
            << QStringList{mobile("abc", "", 1, 1, ""), listRequest("", "", 1, "", "4", 1, ""),
                           listRequest("", "", 2, "", "4", 1, "")};
        // Switching back sends the mobile request with every filter empty.
        QTest::newRow("back to 手游") << QStringList{"segment:1", "segment:0"}
                                      << QStringList{listRequest("", "", 1, "", "4", 1, ""), mobile("", "", 1, 1, "")};
        // An empty search still sends a request, and it clears the letter.
        QTest::newRow("empty search sends an empty name")
            << QStringList{"letter:Z", "search:"} << QStringList{mobile("", "", 1, 1, "Z"), mobile("", "", 1, 1, "")};
        QTest::newRow("every genre") << QStringList{"genre:全部类型"}
                                     << QStringList{mobile("", "%E5%85%A8%E9%83%A8%E7%B1%BB%E5%9E%8B", 1, 1, "")};
    }

    // Each step must raise the request count by exactly one before the next step runs. A step that
    // sends nothing, or sends two requests, therefore fails at that step rather than at the final
    // comparison.
    void actionsSendTheirRequest()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, sent);
        SearchVC vc;
        load(vc);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            act(vc, steps.at(i));
            QTRY_COMPARE(m_peer->requests.size(), i + 1);
        }
        // Checks that nothing arrives late before the texts are compared.
        QVERIFY(m_peer->nothingMoreArrives());
        QStringList texts;
        for (const TestPeer::Request &request : std::as_const(m_peer->requests))
            texts.append(request.paramText());
        QCOMPARE(texts, sent);
        // Every row loads the list, and the list replaces the hot games.
        QVERIFY(!vc.hotShown());
    }

    // The query holds the texts raw, exactly as chosen; only the request carries the encoded form.
    // Choosing a genre clears the search text, and searching again restores it unchanged.
    void storedTextsStayAsChosen()
    {
        SearchVC vc;
        load(vc);
        vc.search(QStringLiteral("a&b c"));
        vc.chooseGenre(GenreModel{QStringLiteral("1"), QStringLiteral("动作 冒险")});
        QCOMPARE(vc.query().genre_name, QStringLiteral("动作 冒险"));
        QCOMPARE(vc.query().gamename, QString());
        vc.search(QStringLiteral("a&b c"));
        QCOMPARE(vc.query().gamename, QStringLiteral("a&b c"));
        // Three requests: the first search, the genre and the second search. The third carries
        // "a&b c" with & as %26 and the space as %20.
        QTRY_COMPARE(m_peer->requests.size(), 3);
        QCOMPARE(m_peer->requests.at(2).value(QStringLiteral("gamename")), QStringLiteral("a%26b%20c"));
    }

    // Four hot games: 热门1 and 热门2 with client type 2, then 小游戏1 with type 4 and 下载包1 with type 3.
    // Each later list restarts its ids at 1. A type 2 tile emits pushGameDetail(id, gameid, name).
    // A type 4 tile emits pushH5GameDetail(name, id, gameid), with the arguments in a different
    // order. Type 3 and an index past the end emit nothing.
    void hotGamesAndWhatTheirTilesOpen()
    {
        QJsonArray hot = games(QStringLiteral("热门"), 2, QStringLiteral("2"));
        hot.append(games(QStringLiteral("小游戏"), 1, QStringLiteral("4")).at(0));
        hot.append(games(QStringLiteral("下载包"), 1, QStringLiteral("3")).at(0));
        m_peer->respond(QStringLiteral("hotsearchgame"), Response::ok(hot));
        SearchVC vc;
        QSignalSpy detail(&vc, &SearchVC::pushGameDetail);
        QSignalSpy h5Detail(&vc, &SearchVC::pushH5GameDetail);
        vc.viewDidLoad();
        QTRY_COMPARE(vc.hotAry()->count(), 4);
        QCOMPARE(m_peer->requests.at(0).paramText(), QStringLiteral("api=hotsearchgame&plat_id=2&tgid=8999"));
        QVERIFY(vc.hotShown());

        // Index 1 is 热门2, and index 2 is 小游戏1.
        vc.hotTapped(1);
        vc.hotTapped(2);
        QCOMPARE(detail.size(), 1);
        QCOMPARE(detail.constFirst(), QVariantList({"2", "1002", "热门2"}));
        QCOMPARE(h5Detail.size(), 1);
        QCOMPARE(h5Detail.constFirst(), QVariantList({"小游戏1", "1", "1001"}));
        vc.hotTapped(3); // client_type "3"
        vc.hotTapped(9);
        // Still two, one of each signal, after the type 3 tile and index 9.
        QCOMPARE(detail.size() + h5Detail.size(), 2);
    }

    // A refusal carrying a message, and a reply whose data is null. Neither is a list.
    void hotRepliesOtherThanListsChangeNothing_data()
    {
        QTest::addColumn<Response>("reply");
        QTest::newRow("refused") << Response::refused(QStringLiteral("维护中"));
        QTest::newRow("data null") << Response::ok(QJsonValue());
    }

    // Neither reply fills the hot games or shows a toast, not even the refusal's own message.
    void hotRepliesOtherThanListsChangeNothing()
    {
        QFETCH(Response, reply);
        ToastLog shown;
        m_peer->respond(QStringLiteral("hotsearchgame"), reply);
        SearchVC vc;
        load(vc);
        QCOMPARE(vc.hotAry()->count(), 0);
        QCOMPARE(shown.texts, QStringList());
    }

    // A reply given to respond() serves only the next gamelist request, after which the default
    // three rows answer again; the page-4 step relies on this. Fresh loads (search, headerRefresh)
    // replace the rows, and pull-ups append them. Null data toasts 没有更多了 and keeps the rows. A
    // refusal toasts its message and keeps the rows.
    void listRepliesReplaceAppendOrKeep()
    {
        ToastLog shown;
        SearchVC vc;
        load(vc);
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("甲"), 2)));
        vc.search(QStringLiteral("甲"));
        QTRY_COMPARE(names(vc.gameAry()), QStringList({"甲1", "甲2"}));
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("乙"), 1)));
        vc.footerRefresh();
        // 乙1 comes from page 2 and is appended after page 1's rows.
        QTRY_COMPARE(names(vc.gameAry()), QStringList({"甲1", "甲2", "乙1"}));

        m_peer->respond(QStringLiteral("gamelist"), Response::ok(QJsonValue()));
        vc.footerRefresh();
        QTRY_COMPARE(shown.texts, QStringList{"没有更多了"});
        QCOMPARE(vc.gameAry()->count(), 3);
        QCOMPARE(vc.page(), 3); // not wound back: the next pull-up asks for page 4
        vc.footerRefresh();
        // Four requests: the search and three pull-ups, covering pages 1 to 4.
        QTRY_COMPARE(m_peer->requests.size(), 4);
        QCOMPARE(m_peer->requests.at(3).value(QStringLiteral("page")), QStringLiteral("4"));
        // Its reply (three rows of the default) is in before the next load replaces the query.
        QTRY_COMPARE(vc.gameAry()->count(), 6);

        m_peer->respond(QStringLiteral("gamelist"), Response::refused(QStringLiteral("参数错误")));
        vc.headerRefresh();
        // The refused fresh load toasts the refusal's own text.
        QTRY_COMPARE(shown.texts.constLast(), QStringLiteral("参数错误"));
        QCOMPARE(vc.gameAry()->count(), 6); // three rows of the default reply came with page 4

        m_peer->respond(QStringLiteral("gamelist"), Response::ok(QJsonValue()));
        vc.headerRefresh();
        // Three toasts by now: two 没有更多了 and one refusal.
        QTRY_COMPARE(shown.texts.size(), 3);
        QCOMPARE(shown.texts.constLast(), QStringLiteral("没有更多了"));
        QCOMPARE(vc.gameAry()->count(), 6); // a fresh load without data keeps the rows
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("丙"), 1)));
        vc.headerRefresh();
        // A fresh load that brings rows replaces all six.
        QTRY_COMPARE(names(vc.gameAry()), QStringList({"丙1"}));
    }

    // Ten genres come back as eleven entries: the ten in reply order at indexes 0 to 9, then an
    // entry with id "0" named 全部类型 at index 10. genresArrived fires once, and a second to_lx uses
    // the kept list without asking again.
    void tenGenresMakeElevenTilesAskedOnce()
    {
        m_peer->respond(QStringLiteral("gamegenrelist"), Response::ok(genres(10)));
        SearchVC vc;
        load(vc);
        QSignalSpy arrived(&vc, &SearchVC::genresArrived);
        vc.to_lx();
        QTRY_VERIFY(vc.genresLoaded());
        QCOMPARE(arrived.size(), 1);
        // Index 0, because load() cleared the hot games request.
        QCOMPARE(m_peer->requests.at(0).paramText(), QStringLiteral("api=gamegenrelist&plat_id=2&tgid=8999"));
        QCOMPARE(vc.genreAry()->count(), 11);
        QCOMPARE(vc.genreAry()->at<GenreModel>(10), (GenreModel{QStringLiteral("0"), QStringLiteral("全部类型")}));
        QCOMPARE(vc.genreAry()->at<GenreModel>(0).genre_name, QStringLiteral("类型1"));

        vc.to_lx();
        QVERIFY(m_peer->nothingMoreArrives()); // asked once
        QCOMPARE(vc.genreAry()->count(), 11);
    }

    // Null data toasts 没有游戏类型分类 and leaves the genres unloaded, so the next to_lx asks again. A
    // refusal then adds no toast and leaves the list empty.
    void genreRepliesWithoutAListMakeNoPanel()
    {
        ToastLog shown;
        SearchVC vc;
        load(vc);
        m_peer->respond(QStringLiteral("gamegenrelist"), Response::ok(QJsonValue()));
        vc.to_lx();
        QTRY_COMPARE(shown.texts, QStringList{"没有游戏类型分类"});
        QVERIFY(!vc.genresLoaded());

        m_peer->respond(QStringLiteral("gamegenrelist"), Response::refused(QStringLiteral("维护中")));
        vc.to_lx(); // asks again
        // Two requests, because both to_lx calls asked.
        QTRY_COMPARE(m_peer->requests.size(), 2);
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(shown.texts.size(), 1); // a refusal says nothing
        QVERIFY(!vc.genresLoaded());
        QCOMPARE(vc.genreAry()->count(), 0);
    }

    // The reply is held back until release(), so the second to_lx comes while the first is still
    // waiting. Only one request goes out, and the two genres plus 全部类型 make three entries.
    void genreTapsWhileAskingSendOneRequest()
    {
        m_peer->respond(QStringLiteral("gamegenrelist"), Response::ok(genres(2)).heldBack());
        SearchVC vc;
        load(vc);
        vc.to_lx();
        vc.to_lx();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        m_peer->release();
        QTRY_VERIFY(vc.genresLoaded());
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(vc.genreAry()->count(), 3);
    }

    // Switching to H5Games hides the filter bar and the hot games. Switching back shows the filter
    // bar, but the hot games stay hidden.
    void catalogueSwitchHidesTheFilterBarAndTheHotGames()
    {
        SearchVC vc;
        load(vc);
        QVERIFY(vc.hotShown());
        vc.segmentClick(SearchVC::H5Games);
        QVERIFY(!vc.filterBarShown());
        QVERIFY(!vc.hotShown());
        vc.segmentClick(SearchVC::MobileGames);
        QVERIFY(vc.filterBarShown());
        QVERIFY2(!vc.hotShown(), "the hot games do not come back");
    }

    // The mobile results arriving after the switch to H5dov, or after a newer search, are
    // dropped: the rows and what a tap opens belong to the query shown.
    void lateRepliesToReplacedQueriesAreDropped()
    {
        SearchVC vc;
        load(vc);
        QSignalSpy detail(&vc, &SearchVC::pushGameDetail);
        QSignalSpy h5Detail(&vc, &SearchVC::pushH5GameDetail);
        // Held back, so the search's mobile rows are still on their way when the catalogue
        // switches.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("手游"), 3)).heldBack());
        vc.search(QStringLiteral("王者"));
        QTRY_COMPARE(m_peer->requests.size(), 1);
        // The H5 load gets an immediate reply of client type 4 rows.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("H5-"), 2, QStringLiteral("4"))));
        vc.segmentClick(SearchVC::H5Games);
        QTRY_COMPARE(names(vc.gameAry()), QStringList({"H5-1", "H5-2"}));
        m_peer->release();
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0); // the held reply has been read
        QCOMPARE(names(vc.gameAry()), QStringList({"H5-1", "H5-2"}));
        // Only the H5 signal fires, with its arguments in the order name, id, gameid.
        vc.rowTapped(0);
        QVERIFY(detail.isEmpty());
        QCOMPARE(h5Detail.constFirst(), QVariantList({"H5-1", "1", "1001"}));

        // The older search 旧 is held back while the newer search 新 is answered at once. After
        // release, 新1 still stands alone.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("旧"), 3)).heldBack());
        vc.search(QStringLiteral("旧"));
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("新"), 1)));
        vc.search(QStringLiteral("新"));
        QTRY_COMPARE(names(vc.gameAry()), QStringList{"新1"});
        m_peer->release();
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0);
        QCOMPARE(names(vc.gameAry()), QStringList{"新1"});
    }

    // The signal a row emits follows the catalogue shown. Under H5Games, the default rows still
    // open pushH5GameDetail even though their client_type is "2".
    void rowsOpenTheirCatalogueDetail()
    {
        SearchVC vc;
        load(vc);
        QSignalSpy detail(&vc, &SearchVC::pushGameDetail);
        QSignalSpy h5Detail(&vc, &SearchVC::pushH5GameDetail);
        vc.search(QStringLiteral("游戏"));
        QTRY_COMPARE(vc.gameAry()->count(), 3);
        // Row 2 is the third default game: id 3, gameid 1003.
        vc.rowTapped(2);
        QCOMPARE(detail.constFirst(), QVariantList({"3", "1003", "游戏3"}));
        vc.segmentClick(SearchVC::H5Games);
        QCOMPARE(vc.gameAry()->count(), 0); // no mobile row stands under "H5dov" to be tapped
        QTRY_COMPARE(vc.gameAry()->count(), 3);
        // Two requests: the search and the H5 load.
        QCOMPARE(m_peer->requests.size(), 2);
        vc.rowTapped(0);
        QCOMPARE(h5Detail.constFirst(), QVariantList({"游戏1", "1", "1001"}));
        // Index 3 is past the three rows, so nothing more is emitted.
        vc.rowTapped(3);
        QCOMPARE(detail.size() + h5Detail.size(), 2);
    }

    // History keeps each text once, trimmed and newest first, and skips empty and blank texts.
    // Searching 王者, 贪吃蛇, 王者, 泡泡 gives 泡泡, 王者, 贪吃蛇: the repeated 王者 moves ahead of 贪吃蛇. The texts
    // persist through the database, so a new SearchVC reads them and a clear also persists.
    void historyKeepsDistinctTextsAcrossRestarts()
    {
        {
            SearchVC vc;
            load(vc);
            for (const QString &text : {"王者", "", "   ", "贪吃蛇", "王者", " 泡泡 "})
                vc.search(text);
            QCOMPARE(vc.history()->texts(), QStringList({"泡泡", "王者", "贪吃蛇"}));
            // Six requests, one per search, even for the empty and blank texts.
            QTRY_COMPARE(m_peer->requests.size(), 6); // an empty search still searches
        }
        // Built after the first screen is gone, so its history can only come from the stored
        // texts.
        SearchVC again;
        load(again);
        QCOMPARE(again.history()->texts(), QStringList({"泡泡", "王者", "贪吃蛇"}));
        again.history()->clear();
        QCOMPARE(again.history()->texts(), QStringList());
        // A third screen confirms that clear() removed the stored texts, not only the shown ones.
        SearchVC third;
        load(third);
        QCOMPARE(third.history()->texts(), QStringList());
    }
};

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
