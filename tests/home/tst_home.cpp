// The home screen against the scripted peer: what it asks, in which order, and what its
// lists, banners, played strip, share flow and update prompt hold afterwards.
#include "AddressCatcher.h"
#include "GameNames.h"
#include "RecordingSocialBackend.h"
#include "StoredRows.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/OverlayCenter.h"
#include "home/HomeVC.h"
#include "home/ShareTargets.h"
#include "home/UpdateView.h"
#include "home/VersionCheck.h"
#include "service/HTTP.h"
#include "store/AppSettings.h"
#include "store/DBHelper.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using Response = TestPeer::Response;

namespace {
// Numbering starts at 1, with gameid 1000 + i, so the second game has id 2 and gameid 1002, as
// tapsOpenTheRightPages expects.
QJsonArray games(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", i},
                                {"gameid", 1000 + i},
                                {"gamename", prefix + QString::number(i)},
                                {"h5url", "http://h/" + prefix + QString::number(i) + ".html"}});
    return list;
}

// Two banners whose url fields are the strings "11" and "12"; tapping banner index 1 is expected
// to open the detail with id "12".
const QJsonArray Banners{QJsonObject{{"pic", "http://h/b1.png"}, {"url", "11"}},
                         QJsonObject{{"pic", "http://h/b2.png"}, {"url", "12"}}};
} // namespace

class HomeTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    // The peer is created anew in each init and listens on its own address, which useService then
    // hands to the app.
    std::unique_ptr<TestPeer> m_peer;

    // The pages asked for, in order of page: requests sent together may arrive in any order.
    QList<int> sentPages() const
    {
        QList<int> pages;
        for (const TestPeer::Request &request : std::as_const(m_peer->requests))
            pages.append(request.value(QStringLiteral("page")).toInt());
        std::sort(pages.begin(), pages.end());
        return pages;
    }

    // Loads the screen and waits until its first list, banners and version check are in.
    void load(HomeVC &home)
    {
        home.viewDidLoad();
        // The three requests expected on load are the list, the banners and the version check.
        QTRY_COMPARE(m_peer->requests.size(), 3);
        QVERIFY(m_peer->nothingMoreArrives());
        // Only the record of requests is cleared, so tests that load the screen count their own
        // requests from zero.
        m_peer->requests.clear();
    }

    // Loads the screen with client 1.0 against a version reply, and opens its prompt.
    void announce(HomeVC &home, UpdateView &view, const QJsonObject &versionReply)
    {
        // The client version is set before viewDidLoad, so the check compares the announced
        // version against 1.0.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        m_peer->respond(QStringLiteral("getversion"), Response::ok(versionReply));
        home.viewDidLoad();
        QTRY_VERIFY(home.versionCheck()->promptShown());
        // The view is built from the reply the check kept. Making the check its delegate lets
        // updateNow and nextUpdate on the view reach the check.
        view.initWithFrame({375, 667}, home.versionCheck()->updateDic().toVariantMap());
        view.setDelegate(home.versionCheck());
    }

private Q_SLOTS:
    // Each test starts with a fresh environment, a peer serving an empty array for any api that is
    // not scripted, and initialised database tables.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_peer = std::make_unique<TestPeer>();
        QVERIFY(m_peer->listen());
        TestEnvironment::useService(m_peer->url(), 2000);
        // Every api gets an answer even when unscripted, so loading can always finish its three
        // requests.
        m_peer->setDefault(Response::ok(QJsonArray()));
        DBHelper database;
        database.inittables();
    }

    void loadingAsksListThenBannersAndChecksTheVersionAtOnce()
    {
        // Delaying only the list reply shows that the banner request waits for the list reply: it
        // is still third, although its own reply comes at once.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("手游", 3)).after(200));
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        HomeVC home;
        home.viewDidLoad();
        QTRY_COMPARE(m_peer->requests.size(), 3);
        // The list and the version check leave together, so either may arrive first.
        const QStringList apis = m_peer->apis();
        // The first two requests are compared as a set, because their order of arrival is not
        // fixed.
        QCOMPARE(QSet<QString>(apis.cbegin(), apis.cbegin() + 2), (QSet<QString>{"gamelist", "getversion"}));
        QCOMPARE(apis.at(2), QStringLiteral("indexlunbo"));
        QCOMPARE(
            m_peer->first(QStringLiteral("gamelist")).paramText(),
            QStringLiteral("api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1&tgid=8999&zimu="));
        QCOMPARE(m_peer->requests.at(2).paramText(), QStringLiteral("api=indexlunbo&client_type=2&tgid=8999"));
        // Waits for the banners to arrive, because the banner request leaves only after the
        // delayed list reply.
        QTRY_COMPARE(home.imgAry().size(), 2);
        QCOMPARE(names(home.gameAry()), QStringList({"手游1", "手游2", "手游3"}));
        QCOMPARE(home.bannerPictures(), QStringList({"http://h/b1.png", "http://h/b2.png"}));
        // The share part is expected to have its tencentOAuth set up by the time loading is done.
        QVERIFY(home.sharing()->tencentOAuth());
    }

    // Three pull-ups sent without waiting ask for pages 2, 3 and 4, so the counter moves on each
    // call, not on each reply. Switching segment later resets the same counter to page 1.
    void pagingAndSwitchingShareOnePageCounter()
    {
        auto home = std::make_unique<HomeVC>();
        load(*home);
        for (int i = 0; i < 3; ++i) {
            m_peer->respond(QStringLiteral("gamelist"), Response::ok(games(QStringLiteral("p%1-").arg(i + 2), 1)));
            home->footerRefresh();
        }
        QTRY_COMPARE(m_peer->requests.size(), 3);
        QCOMPARE(sentPages(), QList<int>({2, 3, 4}));
        QCOMPARE(m_peer->apis(), QStringList({"gamelist", "gamelist", "gamelist"})); // no banners after a pull-up
        // The initial list was the default empty array, and each page adds one game, so 3 means
        // the pages are appended, not replacing one another.
        QTRY_COMPARE(home->gameAry()->count(), 3);
        QCOMPARE(home->page(), 4);

        m_peer->requests.clear();
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("H5-", 2)));
        // The H5 list is expected to ask for page 1 with client_type 4 and an empty plat_id.
        // Banners follow it, as they do after a refresh.
        home->changeSegment(HomeVC::H5Games);
        QTRY_COMPARE(m_peer->apis(), QStringList({"gamelist", "indexlunbo"}));
        QCOMPARE(
            m_peer->requests.at(0).paramText(),
            QStringLiteral("api=gamelist&client_type=4&gamename=&genre_name=&page=1&plat_id=&sort=1&tgid=8999&zimu="));
        QTRY_COMPARE(names(home->h5Ary()), QStringList({"H5-1", "H5-2"}));

        m_peer->requests.clear();
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("首页-", 2)));
        home->changeSegment(HomeVC::MobileGames);
        QTRY_COMPARE(m_peer->requests.size(), 1);
        // Switching back starts again from page 1 with the mobile client_type.
        QCOMPARE(m_peer->requests.at(0).value(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(m_peer->requests.at(0).value(QStringLiteral("client_type")), QStringLiteral("2"));
        QTRY_COMPARE(names(home->gameAry()), QStringList({"首页-1", "首页-2"}));
    }

    // Empty pages, from the default empty reply, do not stop paging: pulling up twice still asks
    // for pages 2 and 3.
    void emptyPagesKeepPaging()
    {
        auto home = std::make_unique<HomeVC>();
        load(*home);
        home->footerRefresh();
        home->footerRefresh();
        QTRY_COMPARE(m_peer->requests.size(), 2);
        QCOMPARE(sentPages(), QList<int>({2, 3}));
        QCOMPARE(home->page(), 3);
    }

    // A refused refresh is expected to empty the list already shown and toast the refusal message,
    // while the banner request still follows.
    void refusedRefreshEmptiesTheListAndShowsMsg()
    {
        ToastLog shown;
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("手游", 4)));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        QCOMPARE(home->gameAry()->count(), 4);
        m_peer->respond(QStringLiteral("gamelist"), Response::refused(QStringLiteral("服务器维护中")));
        home->headerRefresh();
        QTRY_COMPARE(m_peer->apis(), QStringList({"gamelist", "indexlunbo"})); // banners follow any refresh reply
        QCOMPARE(home->gameAry()->count(), 0);
        QCOMPARE(shown.texts.constLast(), QStringLiteral("服务器维护中"));
    }

    // Banner replies replace the list: a second reply with the same two banners leaves 2, and a
    // reply with null data leaves 0.
    void bannerRepliesReplaceNeverDuplicate()
    {
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        QCOMPARE(home->imgAry().size(), 2);
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        home->headerRefresh();
        QTRY_COMPARE(m_peer->requests.size(), 2);
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(home->imgAry().size(), 2);
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(QJsonValue()));
        home->headerRefresh();
        QTRY_COMPARE(home->imgAry().size(), 0);
    }

    // A row tap pushes the mobile detail with id, gameid and name. A banner tap pushes the same
    // signal with the banner's url as id and null gameid and name. An out-of-range banner emits
    // nothing, and search switches to tab 2.
    void tapsOpenTheRightPages()
    {
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("手游", 2)));
        m_peer->respond(QStringLiteral("indexlunbo"), Response::ok(Banners));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        QSignalSpy detail(home.get(), &HomeVC::pushGameDetail);
        QSignalSpy h5Detail(home.get(), &HomeVC::pushH5GameDetail);
        QSignalSpy tab(home.get(), &HomeVC::switchTab);
        home->rowTapped(1);
        home->bannerTapped(1);
        home->bannerTapped(5); // no such banner
        home->searchTapped();
        QCOMPARE(detail.size(), 2);
        QCOMPARE(detail.at(0), QVariantList({"2", "1002", "手游2"}));
        QCOMPARE(detail.at(1), QVariantList({"12", QString(), QString()}));
        QCOMPARE(tab.constFirst().constFirst().toInt(), 2);

        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("H5-", 2)));
        home->changeSegment(HomeVC::H5Games);
        QTRY_COMPARE(home->h5Ary()->count(), 2);
        home->rowTapped(0);
        // The H5 detail is expected to carry its arguments in the order name, id, gameid.
        QCOMPARE(h5Detail.constFirst(), QVariantList({"H5-1", "1", "1001"}));
    }

    // A mobile page arriving after the switch to H5dov, or an older refresh after a newer
    // one, is dropped: the lists and what a tap opens are the query's shown.
    void lateRepliesToReplacedQueriesAreDropped()
    {
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("手游", 2)));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        QSignalSpy h5Detail(home.get(), &HomeVC::pushH5GameDetail);
        // heldBack keeps this reply until release, so it can arrive after the segment switch.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("晚到", 3)).heldBack());
        home->headerRefresh();
        // Waits until the held request has reached the peer, so it is in flight before the switch.
        QTRY_COMPARE(m_peer->requests.size(), 1);
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("H5-", 2)));
        home->changeSegment(HomeVC::H5Games);
        QTRY_COMPARE(names(home->h5Ary()), QStringList({"H5-1", "H5-2"}));
        m_peer->release();
        // No request left in flight means the released reply has been read and has had its chance
        // to change the lists.
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0); // the held reply has been read
        // The mobile list still shows the loaded games, not the late page.
        QCOMPARE(names(home->gameAry()), QStringList({"手游1", "手游2"}));
        QCOMPARE(names(home->h5Ary()), QStringList({"H5-1", "H5-2"}));
        home->rowTapped(0);
        QCOMPARE(h5Detail.constFirst(), QVariantList({"H5-1", "1", "1001"}));

        // Now in the H5 segment, two refreshes are sent, and the older one is held until after the
        // newer reply is shown.
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("旧", 3)).heldBack());
        home->headerRefresh();
        m_peer->respond(QStringLiteral("gamelist"), Response::ok(games("新", 1)));
        home->headerRefresh();
        QTRY_COMPARE(names(home->h5Ary()), QStringList{"新1"});
        m_peer->release();
        QTRY_COMPARE(HttpActivity::instance()->inFlight(), 0);
        QCOMPARE(names(home->h5Ary()), QStringList{"新1"});
    }

    // Each playGame presents the player, but the stored history keeps one row per name, in
    // first-played order. Opening from the strip presents without writing, and clearing empties
    // both the storage and the strip, which stay empty across a segment round trip.
    void playedStripIsUniqueByNameAndClears()
    {
        auto home = std::make_unique<HomeVC>();
        load(*home);
        QSignalSpy player(home.get(), &HomeVC::presentPlayer);
        const QJsonArray h5 = games("小游戏", 2);
        home->playGame(GameModel::modelWithDict(h5.at(0).toObject()));
        home->playGame(GameModel::modelWithDict(h5.at(1).toObject()));
        home->playGame(GameModel::modelWithDict(h5.at(0).toObject()));
        QCOMPARE(player.size(), 3);
        // The strip is read when entering the H5 segment, which is why it shows here without a
        // refreshPlayed call.
        home->changeSegment(HomeVC::H5Games);
        QVERIFY(home->playedViewShown());
        QCOMPARE(names(home->playedAry()), QStringList({"小游戏1", "小游戏2"})); // first-played order
        QCOMPARE(home->playedAry()->at<GameModel>(1).h5url, QStringLiteral("http://h/小游戏2.html"));

        home->playedTapped(1);
        QCOMPARE(player.constLast().constFirst().value<GameModel>().gamename, QStringLiteral("小游戏2"));
        QCOMPARE(playedGames().size(), 2); // opening from the strip writes no history

        home->clearPlayed();
        QVERIFY(!home->playedViewShown());
        QCOMPARE(playedGames().size(), 0);
        home->changeSegment(HomeVC::MobileGames);
        home->changeSegment(HomeVC::H5Games);
        QVERIFY(!home->playedViewShown());
        QCOMPARE(home->playedAry()->count(), 0);
    }

    // playGame alone does not update the strip; refreshPlayed reads the stored history. In the
    // mobile segment refreshPlayed hides the strip and empties it.
    void refreshingThePlayedStripReadsWhatWasPlayedSince()
    {
        auto home = std::make_unique<HomeVC>();
        load(*home);
        home->changeSegment(HomeVC::H5Games);
        QVERIFY(!home->playedViewShown());
        home->playGame(GameModel::modelWithDict(games("小游戏", 1).at(0).toObject()));
        QVERIFY(!home->playedViewShown()); // read when the game ends, not as it starts

        home->refreshPlayed();
        QVERIFY(home->playedViewShown());
        QCOMPARE(names(home->playedAry()), QStringList({"小游戏1"}));

        // The mobile list has no strip, whatever was played.
        home->changeSegment(HomeVC::MobileGames);
        home->refreshPlayed();
        QVERIFY(!home->playedViewShown());
        QCOMPARE(home->playedAry()->count(), 0);
    }

    // Tags 101 to 104 choose the target. WeChat rows give scene 1 for Moments and 0 for chat, and
    // QQ rows use -1 to take the QQ branch. Only QQ space sets cflag 1, and the Moments row
    // expects an empty description.
    void shareTargetsCallTheSdks_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("scene"); // WeChat; -1 for QQ
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("cflag");
        QTest::newRow("101 Moments") << 101 << 1 << "朋友圈标题"
                                     << "" << 0;
        QTest::newRow("102 WeChat chat") << 102 << 0 << "微信标题"
                                         << "微信描述" << 0;
        QTest::newRow("103 QQ chat") << 103 << -1 << "QQ标题"
                                     << "QQ描述" << 0;
        QTest::newRow("104 QQ space") << 104 << -1 << "空间标题"
                                      << "空间描述" << 1;
    }

    void shareTargetsCallTheSdks()
    {
        QFETCH(int, tag);
        QFETCH(int, scene);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(int, cflag);
        auto backend = std::make_unique<RecordingSocialBackend>();
        // A raw pointer is kept so the recorded sends can be read after ownership moves into
        // install.
        RecordingSocialBackend *social = backend.get();
        SocialBackend::install(std::move(backend));
        // The icon is served by the peer, so the WeChat picture can be fetched before sending.
        const QJsonObject texts{{"icon", m_peer->url().toString() + "/icon.png"},
                                {"wxg", "朋友圈标题"},
                                {"wxt", "微信标题"},
                                {"wxd", "微信描述"},
                                {"qqt", "QQ标题"},
                                {"qqd", "QQ描述"},
                                {"qqzt", "空间标题"},
                                {"qqzd", "空间描述"}};
        m_peer->respond(QStringLiteral("sharejson"), Response::ok(texts));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        home->sharing()->share();
        QTRY_VERIFY(home->sharing()->panelShown());

        home->sharing()->shareClick(tag);
        // The shared page is expected at this fixed address with tgid=8999, whatever address the
        // peer has.
        const QString page = QStringLiteral("http://127.0.0.1:8645/index.php/index/downapp?tgid=8999");
        if (scene >= 0) {
            QTRY_COMPARE(social->weChatSends.size(), 1); // after its picture has loaded
            const SendMessageToWXReq &sent = social->weChatSends.constFirst();
            QCOMPARE(sent.scene, scene);
            QCOMPARE(sent.bText, false);
            QCOMPARE(sent.message.title, title);
            QCOMPARE(sent.message.description, description);
            QCOMPARE(sent.message.mediaObject.webpageUrl, page);
        } else {
            // QQ sends are checked without waiting; only the WeChat path waits for its picture.
            QCOMPARE(social->qqSends.size(), 1);
            const QQApiNewsObject &sent = social->qqSends.constFirst().content;
            QCOMPARE(sent.title, title);
            QCOMPARE(sent.description, description);
            QCOMPARE(sent.url, page);
            // The QQ preview uses the icon address as given, not a loaded picture.
            QCOMPARE(sent.previewImageURL, texts.value("icon").toString());
            QCOMPARE(sent.cflag, cflag);
        }
        QVERIFY2(home->sharing()->panelShown(), "the panel stays open after a share");
        home->sharing()->removeMask();
        QVERIFY(!home->sharing()->panelShown());
        SocialBackend::install(nullptr);
    }

    // No social backend is installed here, and a WeChat target is then expected to raise an alert
    // with one action and no title.
    void weChatMissingAsksToInstallIt()
    {
        OverlayCenter overlays;
        m_peer->respond(QStringLiteral("sharejson"), Response::ok(QJsonObject{{"wxt", "t"}}));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        home->sharing()->share();
        QTRY_VERIFY(home->sharing()->panelShown());
        home->sharing()->shareClick(102);
        QCOMPARE(overlays.alertMessage(), QStringLiteral("请先安装微信"));
        QCOMPARE(overlays.alertActions(), QStringList{QStringLiteral("确定")});
        QVERIFY(overlays.alertTitle().isEmpty());
        overlays.chooseAlertAction(0);
        // Tag 105 is not a target, so after the first alert is dismissed no new alert appears.
        home->sharing()->shareClick(105); // not a target
        QVERIFY(!overlays.alertVisible());
    }

    // A refused sharejson reply sends exactly one request and leaves the panel closed.
    void refusedShareTextsShowNoPanel()
    {
        m_peer->respond(QStringLiteral("sharejson"), Response::refused(QStringLiteral("暂不可分享")));
        auto home = std::make_unique<HomeVC>();
        load(*home);
        home->sharing()->share();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(!home->sharing()->panelShown());
    }

    // The share panel and the update prompt live on separate objects, and each reports every
    // change of its own shown state with one signal.
    void sharingAndTheVersionCheckAreTheirOwnParts()
    {
        m_peer->respond(QStringLiteral("sharejson"), Response::ok(QJsonObject{{"wxt", "微信标题"}}));
        // Announced version 9 is newer than the client's 1.0, so the prompt is expected once
        // loading is done.
        m_peer->respond(QStringLiteral("getversion"), Response::ok(QJsonObject{{"v", "9"}, {"u", "http://h/u"}}));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        auto home = std::make_unique<HomeVC>();
        QSignalSpy panel(home->sharing(), &HomeShare::panelShownChanged);
        QSignalSpy prompt(home->versionCheck(), &HomeVersionCheck::promptShownChanged);
        load(*home);
        QVERIFY(home->versionCheck()->promptShown());
        QCOMPARE(prompt.size(), 1);

        home->sharing()->share();
        QTRY_VERIFY(home->sharing()->panelShown());
        QCOMPARE(home->sharing()->shareDic().value("wxt").toString(), QStringLiteral("微信标题"));
        home->sharing()->removeMask();
        QVERIFY(!home->sharing()->panelShown());
        QCOMPARE(panel.size(), 2); // opened, closed: each change told once
        // nextUpdate closes the prompt, because f is missing and the update is therefore not
        // forced.
        home->versionCheck()->nextUpdate();
        QVERIFY(!home->versionCheck()->promptShown());
        QCOMPARE(prompt.size(), 2);
    }

    // Versions are compared as numbers made of the leading major.minor: "1.10" reads as 1.1, which
    // is below 1.2, and "1.2.3" reads as 1.2, which is above 1.1. Text that is not a number, or is
    // empty, is never newer, and leading spaces are skipped.
    void versionNumbers_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("1.0 < 1.1") << "1.0"
                                   << "1.1" << true;
        QTest::newRow("equal") << "1.1"
                               << "1.1" << false;
        QTest::newRow("1.10 reads as 1.1") << "1.2"
                                           << "1.10" << false;
        QTest::newRow("1.2.3 reads as 1.2") << "1.1"
                                            << "1.2.3" << true;
        QTest::newRow("own newer") << "2.0"
                                   << "1.9" << false;
        QTest::newRow("not a number") << "1.0"
                                      << "abc" << false;
        QTest::newRow("leading spaces") << "1.0"
                                        << "  1.5" << true;
        QTest::newRow("empty") << "1.0"
                               << "" << false;
    }

    void versionNumbers()
    {
        QFETCH(QString, own);
        QFETCH(QString, announced);
        QFETCH(bool, prompt);
        QCOMPARE(VersionCheck::isNewer(own, announced), prompt);
    }

    // Three notes split at "|" make a 190-high panel of width 280, centred at ((375 − 280) / 2,
    // (667 − 190) / 2) = (47.5, 238.5). With f 0, the second button offers a later update.
    void newerVersionShowsThePrompt()
    {
        HomeVC home;
        UpdateView view;
        announce(home, view, {{"v", "1.1"}, {"d", "修复问题|优化速度|新增游戏"}, {"u", "http://h/u"}, {"f", "0"}});
        QCOMPARE(view.lines(), QStringList({"修复问题", "优化速度", "新增游戏"}));
        QCOMPARE(view.panel(), QRectF((375 - 280) / 2.0, (667 - 190) / 2.0, 280, 190));
        QCOMPARE(view.secondTitle(), QStringLiteral("下次更新"));

        AddressCatcher catcher;
        // updateNow opens the u address and keeps the prompt open.
        view.updateNow();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("http://h/u")});
        QVERIFY2(home.versionCheck()->promptShown(), "the prompt stays while updating");
        view.nextUpdate();
        QVERIFY(!home.versionCheck()->promptShown());
    }

    // The panel height is 130 plus 20 per note: no d gives 0 lines, and an empty d still splits
    // into 1 line. The x of 20 on a 320-wide frame is (320 − 280) / 2. Any f that reads as a
    // nonzero integer forces the update: "1x" gives 1, "0.9" gives 0, and true counts as forced.
    void promptShapeFollowsTheReply_data()
    {
        QTest::addColumn<QJsonObject>("dic");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("second");
        QTest::newRow("no notes, f missing") << QJsonObject{{"v", "2"}} << 0 << "下次更新";
        QTest::newRow("empty notes") << QJsonObject{{"d", ""}} << 1 << "下次更新";
        QTest::newRow("forced") << QJsonObject{{"d", "a|b"}, {"f", "1"}} << 2 << "取消更新";
        QTest::newRow("forced as number") << QJsonObject{{"d", "a"}, {"f", 2}} << 1 << "取消更新";
        QTest::newRow("f 0") << QJsonObject{{"f", 0}} << 0 << "下次更新";
        // Read as an integer: the leading digits count, whatever follows.
        QTest::newRow("f 1x") << QJsonObject{{"f", "1x"}} << 0 << "取消更新";
        QTest::newRow("f 0.9") << QJsonObject{{"f", "0.9"}} << 0 << "下次更新";
        QTest::newRow("f true") << QJsonObject{{"f", true}} << 0 << "取消更新";
    }

    void promptShapeFollowsTheReply()
    {
        QFETCH(QJsonObject, dic);
        QFETCH(int, lines);
        QFETCH(QString, second);
        UpdateView view;
        view.initWithFrame({320, 480}, dic.toVariantMap());
        QCOMPARE(view.lines().size(), lines);
        QCOMPARE(view.panel().height(), 130.0 + 20 * lines);
        QCOMPARE(view.panel().x(), 20.0);
        QCOMPARE(view.secondTitle(), second);
    }

    // On a forced prompt, nextUpdate is expected to quit the application with status 0 instead of
    // closing the prompt.
    void forcedUpdateQuitsWithStatusZero()
    {
        HomeVC home;
        UpdateView view;
        announce(home, view, {{"v", "9"}, {"f", "1"}});
        // Queued with a zero delay, so it runs only once exec below has started the event loop.
        QTimer::singleShot(0, &view, &UpdateView::nextUpdate);
        QTimer guard; // never hang: a missing exit ends the loop with another status
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &view, [] { QCoreApplication::exit(7); });
        guard.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

// QTEST_MAIN creates the application; exec in forcedUpdateQuitsWithStatusZero relies on it.
QTEST_MAIN(HomeTest)
#include "tst_home.moc"
