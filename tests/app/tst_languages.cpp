// The app in each of its languages, as a user sees it: the tabs, a toast, an alert and a
// game's name under Simplified Chinese (exactly the source texts), Traditional Chinese and
// English; a search typed in Traditional characters goes out in Simplified ones.
#include "Launched.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/platform/AppLanguage.h"
#include "store/AppSettings.h"
#include "store/MemoryCredentialStore.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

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
const QString GameName = QStringLiteral("三国志战略版");

// Every text the window shows now.
QStringList shownTexts(QQuickItem *item)
{
    QStringList texts;
    if (!item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        texts += shownTexts(child);
    return texts;
}

// The one game every list of the peer holds.
QJsonArray games()
{
    return QJsonArray{QJsonObject{{"id", 1}, {"gamename", GameName}, {"app_discount", "3.5"}}};
}
} // namespace

class LanguagesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        AppSettings::markOpened();
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        m_peer->setDefault(Response::ok(games()));
    }

    void cleanup()
    {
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
        QTest::newRow("zh_CN") << Language::SimplifiedChinese << QStringList{"游戏", "开服", "搜索", "我的"} << GameName
                               << QStringLiteral("钱包功能即将推出，请耐心等待") << QStringLiteral("请先安装微信")
                               << QStringLiteral("确定");
        QTest::newRow("zh_TW") << Language::TraditionalChinese << QStringList{"遊戲", "開服", "搜尋", "我的"}
                               << QStringLiteral("三國志戰略版") << QStringLiteral("錢包功能即將推出，請耐心等待")
                               << QStringLiteral("請先安裝微信") << QStringLiteral("確定");
        QTest::newRow("en") << Language::English << QStringList{"Games", "Servers", "Search", "Me"} << GameName
                            << QStringLiteral("The wallet is coming soon. Thank you for your patience.")
                            << QStringLiteral("Please install WeChat first.") << QStringLiteral("OK");
    }

    void screensSpeakTheLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, tabs);
        QFETCH(QString, game);
        QFETCH(QString, toast);
        QFETCH(QString, alert);
        QFETCH(QString, alertButton);
        QVERIFY(AppLanguage::use(language));
        ToastLog toasts;
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QQuickItem *content = app.window()->contentItem();

        QTRY_VERIFY2(shownTexts(content).contains(game), qPrintable(shownTexts(content).join(u'|')));
        for (const QString &tab : tabs)
            QVERIFY2(shownTexts(app.find(QStringLiteral("tabBar"))).contains(tab), qPrintable(tab));

        QObject *home = Launched::vcOf(app.top(QStringLiteral("stack0")));
        QObject *sharing = home->property("sharing").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(sharing, "shareClick", Q_ARG(int, 102))); // WeChat, not installed
        QTRY_VERIFY(shownTexts(content).contains(alert));
        QVERIFY(shownTexts(content).contains(alertButton));

        app.tabs()->setProperty("currentIndex", 3);
        QObject *mine = Launched::vcOf(app.top(QStringLiteral("stack3")));
        QVERIFY(QMetaObject::invokeMethod(mine, "to_wallet"));
        QCOMPARE(toasts.texts, QStringList{toast});
        QTRY_VERIFY(shownTexts(content).contains(toast));
    }

    void searchTypedInTraditionalGoesOutSimplified_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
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
        const qsizetype before = m_peer->requests.size();
        QVERIFY(QMetaObject::invokeMethod(search, "search", Q_ARG(QString, typed)));
        // The search's request: the last game list asked for once it has arrived.
        QTRY_VERIFY(
            std::any_of(m_peer->requests.cbegin() + before, m_peer->requests.cend(),
                        [](const TestPeer::Request &r) { return !r.value(QStringLiteral("gamename")).isEmpty(); }));
        QString gamename;
        for (qsizetype i = before; i < m_peer->requests.size(); ++i)
            if (!m_peer->requests.at(i).value(QStringLiteral("gamename")).isEmpty())
                gamename = m_peer->requests.at(i).value(QStringLiteral("gamename"));
        QCOMPARE(QUrl::fromPercentEncoding(gamename.toUtf8()), sent);
        // Remembered as sent.
        const QObject *history = search->property("history").value<QObject *>();
        QCOMPARE(history->property("texts").toStringList().value(0), sent);
    }
};

QTEST_MAIN(LanguagesTest)
#include "tst_languages.moc"
