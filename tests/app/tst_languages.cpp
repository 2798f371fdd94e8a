// The app in each of its languages, as a user sees it: the tabs, a toast, an alert, a
// game's name and discount under Simplified Chinese (exactly the source texts), Traditional
// Chinese and English, the app's own texts never converted as the catalogue's are; a search
// typed in Traditional characters goes out in Simplified ones; English words fit where they are
// drawn (the login links, a filter title beside its arrow, server names, the service caption).
#include "Launched.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/FileDownloads.h"
#include "app/platform/AppLanguage.h"
#include "store/AppSettings.h"
#include "store/MemoryCredentialStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Each module is linked statically, so the launched app and the inline scenes resolve their
// imports.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

using Language = AppLanguage::Language;
using Response = TestPeer::Response;

namespace {
// The catalogue's name in Simplified characters. Rows expect it unchanged in Simplified Chinese
// and English, and converted in Traditional Chinese.
const QString GameName = QStringLiteral("三国志战略版");

// Every text the window shows now.
QStringList shownTexts(QQuickItem *item)
{
    QStringList texts;
    // An invisible item cuts off its whole subtree, so hidden pages and dialogs contribute no
    // text.
    if (!item->isVisible())
        return texts;
    // Only Text items (QQuickText) contribute; input fields and other items are skipped, but their
    // children are still searched.
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        texts += shownTexts(child);
    return texts;
}

// What screen readers hear for an item.
QString accessibleName(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(no item)");
    // Looks for the Accessible attached object among the item's QObject children. An item without
    // one yields an empty string. A null item yields "(no item)", so a failed comparison shows
    // which case occurred.
    for (QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("name").toString();
    return {};
}

QQuickItem *mouseAreaIn(QQuickItem *item)
{
    // Only direct children are searched, and the first MouseArea found is returned; null if none
    // or if item is null.
    const QList<QQuickItem *> children = item ? item->childItems() : QList<QQuickItem *>();
    const auto found = std::find_if(children.begin(), children.end(),
                                    [](const QQuickItem *child) { return child->inherits("QQuickMouseArea"); });
    return found != children.end() ? *found : nullptr;
}

// The one game every list of the peer holds.
QJsonArray games()
{
    // One game with discount "3.5". This shows as "3.5折" in Chinese and as "65% off" in English.
    return QJsonArray{QJsonObject{{"id", 1}, {"gamename", GameName}, {"app_discount", "3.5"}}};
}
// Where a Text item's words are painted, in the window.
QRectF painted(QQuickItem *text)
{
    // contentWidth is the width of the words themselves, and the alignment sets where they start.
    // For example, 60 px of centred words in a 100 px item start at x 20. The rectangle is then
    // mapped into window coordinates.
    const qreal width = text->property("contentWidth").toReal();
    const int alignment = text->property("horizontalAlignment").toInt();
    qreal x = 0;
    if (alignment == Qt::AlignHCenter)
        x = (text->width() - width) / 2;
    else if (alignment == Qt::AlignRight)
        x = text->width() - width;
    return text->mapRectToScene(QRectF(x, 0, width, text->height()));
}

bool wholeText(QQuickItem *text)
{
    // truncated is true when eliding or clipping cut some of the words.
    return !text->property("truncated").toBool();
}

// One record that serves as a game in the lists and as an opening in the schedule.
QJsonArray records()
{
    // begintime is one hour after the current time, given as epoch seconds in a string.
    const QString later = QString::number(QDateTime::currentSecsSinceEpoch() + 3600);
    return QJsonArray{QJsonObject{{"id", "1"},
                                  {"gameid", "1001"},
                                  {"gamename", QStringLiteral("三国志战略版")},
                                  {"app_discount", "3.5"},
                                  {"begintime", later},
                                  {"serverid", "122"}}};
}
} // namespace

// init builds a fresh environment and peer for every test function; cleanup destroys them.
class LanguagesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        // Credentials are kept in memory for this environment.
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        AppSettings::markOpened();
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        // Any request without a specific answer returns the one-game list.
        m_peer->setDefault(Response::ok(games()));
    }

    void cleanup()
    {
        // The language goes back to Simplified Chinese before the peer and environment are
        // destroyed, so every test starts from the same default.
        AppLanguage::use(Language::SimplifiedChinese);
        m_peer.reset();
        m_env.reset();
    }

    void screensSpeakTheLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("alertButton");
        QTest::addColumn<QString>("discount"); // of the game's 3.5
        // The Simplified Chinese row expects the source texts exactly. The Traditional row expects
        // the catalogue name converted too. The English row keeps the catalogue name in Chinese
        // but states the discount as 65% off, i.e. 100% − 35%.
        QTest::newRow("zh_CN") << Language::SimplifiedChinese << QStringList{"游戏", "开服", "搜索", "我的"} << GameName
                               << QStringLiteral("钱包功能即将推出，请耐心等待") << QStringLiteral("请先安装微信")
                               << QStringLiteral("确定") << QStringLiteral("3.5折");
        QTest::newRow("zh_TW") << Language::TraditionalChinese << QStringList{"遊戲", "開服", "搜尋", "我的"}
                               << QStringLiteral("三國志戰略版") << QStringLiteral("錢包功能即將推出，請耐心等待")
                               << QStringLiteral("請先安裝微信") << QStringLiteral("確定") << QStringLiteral("3.5折");
        QTest::newRow("en") << Language::English << QStringList{"Games", "Servers", "Search", "Me"} << GameName
                            << QStringLiteral("The wallet is coming soon. Thank you for your patience.")
                            << QStringLiteral("Please install WeChat first.") << QStringLiteral("OK")
                            << QStringLiteral("65% off");
    }

    void screensSpeakTheLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, tabs);
        QFETCH(QString, game);
        QFETCH(QString, toast);
        QFETCH(QString, alert);
        QFETCH(QString, alertButton);
        QFETCH(QString, discount);
        QVERIFY(AppLanguage::use(language));
        ToastLog toasts;
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QQuickItem *content = app.window()->contentItem();

        // Waits for the catalogue to be drawn. On failure, every shown text is printed, joined by
        // '|'.
        QTRY_VERIFY2(shownTexts(content).contains(game), qPrintable(shownTexts(content).join(u'|')));
        QVERIFY2(shownTexts(content).contains(discount), qPrintable(shownTexts(content).join(u'|')));
        for (const QString &tab : tabs)
            QVERIFY2(shownTexts(app.find(QStringLiteral("tabBar"))).contains(tab), qPrintable(tab));

        // The home page's controller owns the sharing object; its shareClick is called directly,
        // as a tap would call it.
        QObject *home = Launched::vcOf(app.top(QStringLiteral("stack0")));
        QObject *sharing = home->property("sharing").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(sharing, "shareClick", Q_ARG(int, 102))); // WeChat, not installed
        QTRY_VERIFY(shownTexts(content).contains(alert));
        QVERIFY(shownTexts(content).contains(alertButton));

        // The fourth tab is selected, and its to_wallet must raise exactly one toast, which
        // ToastLog records and the window shows.
        app.tabs()->setProperty("currentIndex", 3);
        QObject *mine = Launched::vcOf(app.top(QStringLiteral("stack3")));
        QVERIFY(QMetaObject::invokeMethod(mine, "to_wallet"));
        QCOMPARE(toasts.texts, QStringList{toast});
        QTRY_VERIFY(shownTexts(content).contains(toast));
    }

    // The app's own texts are shown as translated, the service's (a refusal's message, a
    // genre's name) in the reader's script; accessible names say what is shown.
    void translatedTextsAreNotConvertedAgain_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("noGenres");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("zh_CN") << Language::SimplifiedChinese << QStringLiteral("该游戏类型已下架")
                               << QStringLiteral("没有游戏类型分类") << QStringList{"体育", "全部类型"};
        // s2twp would make 類型 型別 in both of the app's texts.
        QTest::newRow("zh_TW") << Language::TraditionalChinese << QStringLiteral("該遊戲型別已下架")
                               << QStringLiteral("沒有遊戲類型分類") << QStringList{"體育", "全部類型"};
        // In English the service's refusal and genre name stay as sent, while the app's texts are
        // English.
        QTest::newRow("en") << Language::English << QStringLiteral("该游戏类型已下架")
                            << QStringLiteral("No genres available") << QStringList{"体育", "All genres"};
    }

    void translatedTextsAreNotConvertedAgain()
    {
        QFETCH(Language, language);
        QFETCH(QString, refusal);
        QFETCH(QString, noGenres);
        QFETCH(QStringList, tiles);
        QVERIFY(AppLanguage::use(language));
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QQuickItem *content = app.window()->contentItem();
        app.tabs()->setProperty("currentIndex", 2);
        QObject *search = Launched::vcOf(app.top(QStringLiteral("stack2")));

        // The refusal message comes from the service. It appears converted to Traditional
        // characters in zh_TW and unchanged otherwise.
        m_peer->respond(QStringLiteral("gamelist"), Response::refused(QStringLiteral("该游戏类型已下架")));
        QVERIFY(QMetaObject::invokeMethod(search, "search", Q_ARG(QString, QStringLiteral("x"))));
        QTRY_VERIFY2(shownTexts(content).contains(refusal), qPrintable(shownTexts(content).join(u'|')));

        QQuickItem *genreButton = app.find(QStringLiteral("lxBtn"));
        QVERIFY(genreButton);
        // A null genre list must bring up the app's own text for having no genres.
        m_peer->respond(QStringLiteral("gamegenrelist"), Response::ok(QJsonValue::Null));
        QVERIFY(QMetaObject::invokeMethod(genreButton, "clicked"));
        QTRY_VERIFY2(shownTexts(content).contains(noGenres), qPrintable(shownTexts(content).join(u'|')));

        m_peer->respond(QStringLiteral("gamegenrelist"),
                        Response::ok(QJsonArray{QJsonObject{{"genre_id", "7"}, {"genre_name", "体育"}}}));
        QVERIFY(QMetaObject::invokeMethod(genreButton, "clicked"));
        // Two tiles: the one genre sent, plus the app's own tile for all genres.
        QTRY_COMPARE(QmlScene::findAllUnder(content, QStringLiteral("genreTile")).size(), 2);
        QStringList shown, announced;
        for (QQuickItem *tile : QmlScene::findAllUnder(content, QStringLiteral("genreTile"))) {
            shown += shownTexts(tile);
            announced += accessibleName(mouseAreaIn(tile));
        }
        QCOMPARE(shown, tiles);
        // Each tile's MouseArea must announce exactly the text the tile shows.
        QCOMPARE(announced, tiles);
    }

    // Screen readers hear the detail page's download button as it reads, and the
    // catalogue's names in the reader's script.
    void detailPageAnnouncesWhatItShows_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<Response>("firstAnswer"); // to the package's download
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QStringList>("titles"); // before, while and after the download runs
        // 1000 bytes that stall after 250, so a measured download rests at 25%. Without a length
        // no percentage can be computed, and the English row expects "Downloading" instead.
        const Response measured = Response::raw(200, QByteArray(1000, 'x')).stallAfter(250);
        QTest::newRow("zh_TW") << Language::TraditionalChinese << measured << QStringLiteral("三國志戰略版")
                               << QStringLiteral("領取 新手禮包") << QStringList{"下載", "25%", "繼續"};
        QTest::newRow("en, no length") << Language::English << measured.withoutLength() << GameName
                                       << QStringLiteral("Claim 新手礼包")
                                       << QStringList{"Get", "Downloading", "Resume"};
    }

    void detailPageAnnouncesWhatItShows()
    {
        QFETCH(Language, language);
        QFETCH(Response, firstAnswer);
        QFETCH(QString, name);
        QFETCH(QString, claim);
        QFETCH(QStringList, titles);
        QVERIFY(AppLanguage::use(language));
        const QByteArray path = "/files/1007.apk";
        // The full file and its tag are registered on the peer, and firstAnswer is set for the
        // package's download.
        m_peer->serveFile(path, QByteArray(1000, 'x'), "\"v1\"");
        m_peer->respondToFile(path, firstAnswer);
        // The guard removes download 1007 from the shared list on every exit, pass or fail,
        // because FileDownloads::shared outlives this test.
        const auto removed = qScopeGuard([] { FileDownloads::shared().remove(QStringLiteral("1007")); });
        m_peer->respond(QStringLiteral("gameinfo"),
                        Response::ok(QJsonObject{{"id", "12"}, {"gameid", "1007"}, {"gamename", GameName}}));
        m_peer->respond(
            QStringLiteral("cardlist"),
            Response::ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"cardid", "501"}, {"cardname", "新手礼包"}}}}}));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QmlScene page(&engine);
        // gameid and gamename are empty, so the page takes both from the gameinfo answer. The
        // bar's title then shows the name in the reader's script.
        QVERIFY(page.load("import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Discover\nGameDetailView { width: 375; "
                          "height: 667; gid: \"12\"; gameid: \"\"; gamename: \"\"; navigator: Navigator {} }"));
        QObject *vc = page.root()->property("vc").value<QObject *>();
        QTRY_VERIFY(vc->property("built").toBool());
        QCOMPARE(page.root()->property("title").toString(), name); // the bar's title
        QTRY_VERIFY(page.find(QStringLiteral("claimButton")));
        QCOMPARE(accessibleName(mouseAreaIn(page.find(QStringLiteral("claimButton")))), claim);

        QQuickItem *button = page.find(QStringLiteral("downloadButton"));
        QQuickItem *title = page.find(QStringLiteral("downloadTitle"));
        const auto announced = [&] { return accessibleName(mouseAreaIn(button)); };
        QCOMPARE(title->property("text").toString(), titles.at(0));
        QCOMPARE(announced(), titles.at(0));
        // The download request is answered with the file's address on the peer.
        m_peer->respond(QStringLiteral("downloadgame"),
                        Response::ok(m_peer->url().toString() + QString::fromLatin1(path)));
        // The first click starts the download, and the title moves to its in-progress text. The
        // second click changes it at once to the third text, with no wait.
        page.click(button);
        QTRY_COMPARE(title->property("text").toString(), titles.at(1));
        QCOMPARE(announced(), titles.at(1));
        page.click(button);
        QCOMPARE(title->property("text").toString(), titles.at(2));
        QCOMPARE(announced(), titles.at(2));
    }

    void searchTypedInTraditionalGoesOutSimplified_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // Traditional text is converted to Simplified before sending, including a word-level
        // change (軟體 to 软件). Simplified Chinese and English send what was typed unchanged.
        QTest::newRow("zh_TW, Traditional typed") << Language::TraditionalChinese << "三國志戰略版" << GameName;
        QTest::newRow("zh_TW, Simplified typed") << Language::TraditionalChinese << GameName << GameName;
        QTest::newRow("zh_TW, Taiwanese word") << Language::TraditionalChinese << "軟體"
                                               << "软件";
        QTest::newRow("zh_CN leaves it") << Language::SimplifiedChinese << "三國志"
                                         << "三國志";
        QTest::newRow("en leaves it") << Language::English << "三國志"
                                      << "三國志";
    }

    void searchTypedInTraditionalGoesOutSimplified()
    {
        QFETCH(Language, language);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QVERIFY(AppLanguage::use(language));
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        app.tabs()->setProperty("currentIndex", 2);
        QObject *search = Launched::vcOf(app.top(QStringLiteral("stack2")));
        // Requests already recorded are skipped, so only those made by this search count.
        const qsizetype before = m_peer->requests.size();
        QVERIFY(QMetaObject::invokeMethod(search, "search", Q_ARG(QString, typed)));
        // The search's request: the last game list asked for once it has arrived.
        QTRY_VERIFY(
            std::any_of(m_peer->requests.cbegin() + before, m_peer->requests.cend(),
                        [](const TestPeer::Request &r) { return !r.value(QStringLiteral("gamename")).isEmpty(); }));
        QString gamename;
        // When several requests carry a gamename, the last non-empty one wins.
        for (qsizetype i = before; i < m_peer->requests.size(); ++i)
            if (!m_peer->requests.at(i).value(QStringLiteral("gamename")).isEmpty())
                gamename = m_peer->requests.at(i).value(QStringLiteral("gamename"));
        // The recorded value is percent-encoded, so it is decoded before comparison.
        QCOMPARE(QUrl::fromPercentEncoding(gamename.toUtf8()), sent);
        // Remembered as sent.
        const QObject *history = search->property("history").value<QObject *>();
        // The search history's first entry must be the converted text that was sent, not the text
        // typed.
        QCOMPARE(history->property("texts").toStringList().value(0), sent);
    }

    void englishWordsFitWhereTheyAreDrawn()
    {
        // Every list answers with one record that is a game and an opening at once.
        m_peer->setDefault(Response::ok(records()));
        QVERIFY(AppLanguage::use(Language::English));
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        const QRectF window(QPointF(), app.window()->size());

        // The schedule: the server's name whole, its number included.
        app.tabs()->setProperty("currentIndex", 1);
        QQuickItem *server = nullptr;
        // The assignment inside the wait keeps the found item once it appears.
        QTRY_VERIFY((server = QmlScene::findUnder(app.top(QStringLiteral("stack1")), QStringLiteral("server"))));
        // The server's name is built from the record's serverid 122.
        QTRY_COMPARE(server->property("text").toString(), QStringLiteral("Server 122"));
        QVERIFY(wholeText(server));

        // The search filter: "Discount" whole and clear of its arrow.
        app.tabs()->setProperty("currentIndex", 2);
        QQuickItem *discount = QmlScene::findUnder(app.top(QStringLiteral("stack2")), QStringLiteral("zkBtn"));
        QVERIFY(discount);
        QQuickItem *title = QmlScene::findUnder(discount, QStringLiteral("title"));
        QQuickItem *arrow = QmlScene::findUnder(discount, QStringLiteral("arrow"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Discount"));
        QVERIFY(wholeText(title));
        // Both edges are in window coordinates. The painted words must end at or before the
        // arrow's left edge.
        QVERIFY2(painted(title).right() <= arrow->mapToScene({}).x(),
                 qPrintable(QStringLiteral("title ends at %1, arrow starts at %2")
                                .arg(painted(title).right())
                                .arg(arrow->mapToScene({}).x())));

        // The profile: the caption is English text under a picture that holds none.
        app.tabs()->setProperty("currentIndex", 3);
        QQuickItem *mine = app.top(QStringLiteral("stack3"));
        QQuickItem *caption = QmlScene::findUnder(mine, QStringLiteral("serviceCaption"));
        QQuickItem *picture = QmlScene::findUnder(mine, QStringLiteral("serviceButton"));
        QVERIFY(caption && picture);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Contact support"));
        QVERIFY(window.contains(painted(caption)));
        // The picture must be Ready (1) before it is grabbed, or the grab would show nothing.
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        const auto grabbed = picture->grabToImage();
        QVERIFY(grabbed);
        QSignalSpy ready(grabbed.data(), &QQuickItemGrabResult::ready);
        // The grab result arrives asynchronously, so its ready signal is awaited for up to 10 s.
        QVERIFY(ready.wait(10000));
        const QImage image = grabbed->image().convertToFormat(QImage::Format_ARGB32);
        int brandBelowDisc = 0;
        // Scans rows from 50/65 of the height to the bottom, e.g. rows 50 to 64 of a 65 px image.
        // It counts pixels that are mostly opaque with red above 200, and none may be found.
        for (int y = image.height() * 50 / 65; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                brandBelowDisc += QColor(image.pixel(x, y)).red() > 200 && qAlpha(image.pixel(x, y)) > 128;
        QCOMPARE(brandBelowDisc, 0);

        // The login screen: "Sign up" and "Forgot password?" whole, apart, on the screen.
        QVERIFY(QMetaObject::invokeMethod(Launched::vcOf(mine), "to_login"));
        QQuickItem *signUp = nullptr;
        QTRY_VERIFY((signUp = app.find(QStringLiteral("registerLink"))));
        QQuickItem *forgot = app.find(QStringLiteral("forgetLink"));
        // The forgot link's painted words must lie wholly inside the window.
        QTRY_VERIFY(window.contains(painted(forgot)));
        QVERIFY(wholeText(signUp) && wholeText(forgot));
        // "Sign up" must end strictly before the forgot link begins. Both positions and texts are
        // printed on failure.
        QVERIFY2(painted(signUp).right() < painted(forgot).left(),
                 qPrintable(QStringLiteral("\"%1\" ends at %2, \"%3\" starts at %4")
                                .arg(signUp->property("text").toString())
                                .arg(painted(signUp).right())
                                .arg(forgot->property("text").toString())
                                .arg(painted(forgot).left())));
    }
};

QTEST_MAIN(LanguagesTest)
#include "tst_languages.moc"
