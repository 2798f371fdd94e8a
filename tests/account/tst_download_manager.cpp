// "下载管理": every download listed with its state, size and speed, and the same actions as a
// game's button (resume, open, cancel, delete), on the screen class and as drawn.
#include "DownloadFiles.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "account/DownloadManagerVC.h"
#include "app/kit/FileDownloads.h"
#include "catalogue/GameDownload.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>
#include <optional>

// These QML modules are linked statically, so they are imported here for the engine to resolve
// Ovenda.Kit, Ovenda.Catalogue and Ovenda.Account.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)

using Response = TestPeer::Response;

namespace {
// Package size of 102400 bytes. Break points are fractions of it: 40 % is 40960 bytes, shown as
// "40.0 kB", and a quarter is 25600 bytes.
constexpr int Size = 100 * 1024;

// Server path of a game's package. Its last part, such as "1007.apk", is the file name the list
// shows.
QByteArray pathOf(const QString &gameid)
{
    return "/files/" + gameid.toLatin1() + ".apk";
}

// Row at index in the manager's current order, which shifts down after a row is removed.
GameDownload *downloadAt(const DownloadManagerVC &vc, int index)
{
    return vc.downloads().value(index);
}

// Button titles in list order, so one comparison checks both which rows remain and each row's
// state.
QStringList titles(const DownloadManagerVC &vc)
{
    QStringList shown;
    for (const GameDownload *row : vc.downloads())
        shown << row->title();
    return shown;
}
} // namespace

class DownloadManagerTest : public QObject
{
    Q_OBJECT
    std::optional<TestEnvironment> m_env; // a fresh home, so no download of another test shows
    // The peer is rebuilt after the home in init and dropped before it in cleanup.
    std::unique_ptr<TestPeer> m_peer;
    // One engine for all tests; its import path is added once in initTestCase.
    QQmlEngine m_engine;
    // Keeps the buttons started by downloadUntil alive until cleanup, which clears them before the
    // peer and the home go.
    std::vector<std::unique_ptr<GameDownload>> m_games;

    // Starts the game's download as its button does and waits for the title it stops at.
    bool downloadUntil(const QString &gameid, const QString &title)
    {
        auto game = std::make_unique<GameDownload>();
        game->setGameid(gameid);
        // The downloadgame API answers with this peer's address for the package, so the file
        // request comes back here.
        m_peer->respond(QStringLiteral("downloadgame"),
                        Response::ok(m_peer->url().toString() + QString::fromLatin1(pathOf(gameid))));
        game->tap();
        // Waits up to 20 s. The game is kept whether or not the title was reached, and the caller
        // sees the result.
        const bool reached = QTest::qWaitFor([&] { return game->title() == title; }, 20000);
        m_games.push_back(std::move(game));
        return reached;
    }

    // One game's download in each state: 1007 finished, 1008 paused at 40 %, 1009 running at
    // 25 % (the server stalls), 1010 failed (its resume refused, from the fresh address too).
    bool downloadsInEveryState()
    {
        // Each package's bytes are seeded by its id, so the four files differ.
        for (const char *id : {"1007", "1008", "1009", "1010"})
            m_peer->serveFile(pathOf(QString::fromLatin1(id)), packageBytes(Size, QByteArray(id).toUInt()), "\"v1\"");
        // 1008 closes at 40960 bytes and ends paused. 1009 stalls at 25600 bytes and stays running
        // at 25%. 1010 closes at 51200 bytes before its resume.
        m_peer->breakNextFileAnswer(pathOf("1008"), Size * 4 / 10, Response::Ending::Close);
        m_peer->breakNextFileAnswer(pathOf("1009"), Size / 4, Response::Ending::Stall);
        m_peer->breakNextFileAnswer(pathOf("1010"), Size / 2, Response::Ending::Close);
        if (!downloadUntil("1007", "打开") || !downloadUntil("1008", "继续") || !downloadUntil("1009", "25%")
            || !downloadUntil("1010", "继续"))
            return false;
        // Two 404s are queued because the resume of 1010 is refused, and so is the retry from the
        // fresh address that downloadgame hands out again.
        m_peer->respondToFile(pathOf("1010"), Response::raw(404, "gone"));
        m_peer->respondToFile(pathOf("1010"), Response::raw(404, "gone"));
        m_peer->respond(QStringLiteral("downloadgame"),
                        Response::ok(m_peer->url().toString() + QString::fromLatin1(pathOf("1010"))));
        // The last started game is 1010; tapping it resumes the download, and both refusals leave
        // it at "重试".
        m_games.back()->tap();
        return QTest::qWaitFor([&] { return m_games.back()->title() == QStringLiteral("重试"); }, 20000);
    }

    QString folder() const { return FileDownloads::shared().folder(); }

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    // Drops the previous peer and home and builds a new home before serving, so no earlier test's
    // downloads are listed.
    void init()
    {
        m_peer.reset();
        m_env.reset();
        m_env.emplace();
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
    }

    void cleanup()
    {
        m_games.clear();
        m_peer.reset();
        m_env.reset();
    }

    void listsEveryDownloadWithItsActions()
    {
        QVERIFY(downloadsInEveryState());
        DownloadManagerVC vc;
        QCOMPARE(vc.title(), QStringLiteral("下载管理"));
        // The rows are read only in viewDidLoad.
        vc.viewDidLoad();
        // Order follows the order in which the downloads were started.
        QCOMPARE(titles(vc), (QStringList{"打开", "继续", "25%", "重试"}));
        struct Shown
        {
            QString file, size, cancel;
        };
        const QList<Shown> expected{{"1007.apk", "100.0 kB", "删除"},
                                    {"1008.apk", "40.0 kB / 100.0 kB", "取消下载"},
                                    {"1009.apk", "25.0 kB / 100.0 kB", "取消下载"},
                                    {"1010.apk", "0 bytes", "取消下载"}};
        for (int i = 0; i < expected.size(); ++i) {
            GameDownload *row = downloadAt(vc, i);
            QCOMPARE(row->fileName(), expected.at(i).file);
            QCOMPARE(row->cancelTitle(), expected.at(i).cancel);
            if (i != 3)
                QCOMPARE(row->sizeText(), expected.at(i).size);
        }
        QCOMPARE(downloadAt(vc, 0)->statusText(), QStringLiteral("已完成"));
        QCOMPARE(downloadAt(vc, 1)->statusText(), QStringLiteral("已暂停"));
        // Speed varies between runs, so only its per-second suffix is checked.
        QVERIFY2(downloadAt(vc, 2)->statusText().endsWith(QStringLiteral("/s")),
                 qPrintable(downloadAt(vc, 2)->statusText()));
        QCOMPARE(downloadAt(vc, 3)->statusText(), QStringLiteral("服务器拒绝了下载（404）"));

        // Delete the finished one: its file goes, and its row.
        QSignalSpy listChanged(&vc, &DownloadManagerVC::downloadAryChanged);
        // On the finished row the cancel action deletes the file as well as the row, and the list
        // signals once.
        vc.cancelTap(0);
        QCOMPARE(listChanged.size(), 1);
        QCOMPARE(titles(vc), (QStringList{"继续", "25%", "重试"}));
        QVERIFY(!QFileInfo::exists(folder() + "/1007.apk"));
        // Cancel the running one: its partial file goes.
        vc.cancelTap(1);
        QCOMPARE(titles(vc), (QStringList{"继续", "重试"}));
        // The paused and the failed download keep their partial files.
        QCOMPARE(filesUnder(folder()), (QStringList{"1008.apk.part", "1010.apk.part"}));
        // Resume the paused one, from where it stopped.
        vc.downloadTap(0);
        QTRY_COMPARE(titles(vc), (QStringList{"打开", "重试"}));
        QCOMPARE(m_peer->fileRequests(pathOf("1008")).constLast().header("range"),
                 QByteArray("bytes=") + QByteArray::number(Size * 4 / 10) + '-');
        // A game's button elsewhere shows what the manager did.
        GameDownload elsewhere;
        // A separate button for the same game reads the shared download state. 1007 is deleted, so
        // it offers the download again, and 1008 is complete.
        elsewhere.setGameid(QStringLiteral("1007"));
        QCOMPARE(elsewhere.title(), QStringLiteral("下载"));
        elsewhere.setGameid(QStringLiteral("1008"));
        QCOMPARE(elsewhere.title(), QStringLiteral("打开"));
    }

    void drawnRowsAndTheirButtons()
    {
        // Any QML warning from the project's own files fails the test.
        QmlScene::failOnOurQmlWarnings();
        QmlScene scene(&m_engine);
        const QByteArray qml = "import QtQuick\nimport Ovenda.Kit\nimport Ovenda.Account\n"
                               "DownloadManagerView { width: 375; height: 603; navigator: Navigator {} }";
        QVERIFY(scene.load(qml));
        QVERIFY(scene.find("emptyText")->isVisible());
        QCOMPARE(scene.find("emptyText")->property("text").toString(), QStringLiteral("还没有下载"));

        QVERIFY(downloadsInEveryState());
        // The rows appear without reloading the view, because it follows the manager's list.
        QTRY_COMPARE(scene.findAll("fileName").size(), 4);
        QVERIFY(!scene.find("emptyText")->isVisible());
        QQuickItem *paused = scene.find("downloadRow1");
        QCOMPARE(QmlScene::findUnder(paused, "fileName")->property("text").toString(), QStringLiteral("1008.apk"));
        QCOMPARE(QmlScene::findUnder(paused, "sizeText")->property("text").toString(),
                 QStringLiteral("40.0 kB / 100.0 kB"));
        QCOMPARE(QmlScene::findUnder(paused, "statusText")->property("text").toString(), QStringLiteral("已暂停"));
        // The bar fill of the paused row is 40960 / 102400 = 0.4 of the bar width.
        QCOMPARE(QmlScene::findUnder(paused, "barFill")->width(), QmlScene::findUnder(paused, "bar")->width() * 0.4);
        QCOMPARE(QmlScene::findUnder(scene.find("downloadRow0"), "cancelButton")->property("text").toString(),
                 QStringLiteral("删除"));
        // A finished row has no progress bar.
        QVERIFY(!QmlScene::findUnder(scene.find("downloadRow0"), "bar")->isVisible());

        scene.click(QmlScene::findUnder(scene.find("downloadRow0"), "cancelButton"));
        QTRY_COMPARE(scene.findAll("fileName").size(), 3);
        QVERIFY(!QFileInfo::exists(folder() + "/1007.apk"));
        // After the delete, row 0 is the paused 1008, and its download button resumes it to
        // completion.
        scene.click(QmlScene::findUnder(scene.find("downloadRow0"), "downloadButton"));
        QTRY_COMPARE(QmlScene::findUnder(scene.find("downloadRow0"), "statusText")->property("text").toString(),
                     QStringLiteral("已完成"));
        QCOMPARE(QmlScene::findUnder(scene.find("downloadRow0"), "downloadButton")->property("title").toString(),
                 QStringLiteral("打开"));
    }
};

QTEST_MAIN(DownloadManagerTest)
#include "tst_download_manager.moc"
