// "下载" as the app's own download: progress in the button, pause and resume (also after a
// restart and a broken connection), a file that changes meanwhile, refusals, a full disk,
// one download per game however often it is asked for, and store links left to the system.
#include "AddressCatcher.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/FileDownloads.h"
#include "catalogue/GameCell.h"
#include "store/DBHelper.h"
#include "store/DownloadTable.h"

#include <QDirIterator>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)

namespace {
const QByteArray FilePath = "/files/1007.apk";
const QString Gameid = QStringLiteral("1007");

// Bytes that differ at every position and from one seed to another.
QByteArray packageBytes(int size, quint32 seed = 1)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = seed * 2654435761U + 1;
    for (int i = 0; i < size; ++i) {
        state = state * 1664525U + 1013904223U;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

GameModel game(const QString &gameid)
{
    return GameModel::modelWithDict({{"gameid", gameid}, {"gamename", "星海远征"}});
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below `dir`, relative to it.
QStringList filesUnder(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    found.sort();
    return found;
}
} // namespace

class DownloadsTest : public QObject
{
    Q_OBJECT
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;
    QQmlEngine m_engine;

    QString folder() const { return FileDownloads::shared().folder(); }
    QString landed() const { return folder() + QStringLiteral("/1007.apk"); }
    QString fileAddress() const { return m_peer->url().toString() + QString::fromLatin1(FilePath); }
    void answerWithTheFile() { m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(fileAddress())); }

    // Starts the game's download from a row and waits until it has ended one way or another.
    void downloadUntil(GameCell &cell, const QString &title)
    {
        answerWithTheFile();
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), title);
    }

    void startEnvironment(AppContext::Options options = {})
    {
        m_peer.reset();
        m_env.reset();
        m_env.emplace(std::move(options));
        m_peer = TestPeer::startServing();
    }

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void init()
    {
        startEnvironment();
        QVERIFY(m_peer);
    }

    void cleanup()
    {
        m_peer.reset();
        m_env.reset();
    }

    void progressReachesTheWholeFileWhichOpensItsFolder()
    {
        const QByteArray bytes = packageBytes(300 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        GameCell cell;
        cell.setCellData(game(Gameid));
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        QCOMPARE(cell.download()->progress(), -1.0);
        QStringList titles;
        connect(cell.download(), &GameDownload::changed, this, [&] { titles.append(cell.download()->title()); });
        downloadUntil(cell, QStringLiteral("打开"));

        QVERIFY2(titles.contains(QStringLiteral("100%")), qPrintable(titles.join(' ')));
        int last = 0;
        for (const QString &title : titles.mid(0, titles.size() - 1)) {
            if (!title.endsWith('%'))
                continue;
            const int percent = title.chopped(1).toInt();
            QVERIFY2(percent >= last, qPrintable(titles.join(' ')));
            last = percent;
        }
        QCOMPARE(folder(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QVERIFY(folder().startsWith(m_env->home()));
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
        QVERIFY(contentsOf(landed()) == bytes);
        QCOMPARE(cell.download()->progress(), -1.0);
        QCOMPARE(m_peer->fileRequests(FilePath).constFirst().header("range"), QByteArray());

        AddressCatcher catcher({QStringLiteral("file")});
        cell.downloadTapped();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder())});
        QVERIFY(m_peer->nothingMoreArrives()); // "打开" asks nothing of the service
    }

    void brokenConnectionResumesToTheRightFile_data()
    {
        QTest::addColumn<int>("ending"); // a TestPeer::Response::Ending
        QTest::newRow("closed") << int(TestPeer::Response::Ending::Close);
        QTest::newRow("reset") << int(TestPeer::Response::Ending::Reset);
    }

    void brokenConnectionResumesToTheRightFile()
    {
        QFETCH(int, ending);
        ToastLog shown;
        const QByteArray bytes = packageBytes(200 * 1024);
        const int half = bytes.size() / 2;
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, half, TestPeer::Response::Ending(ending));
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("继续"));
        QCOMPARE(shown.texts, QStringList{QStringLiteral("网络中断，下载已暂停")});
        QVERIFY2(!QFileInfo::exists(landed()), "a half file never takes the final name");
        // A reset may drop what the system had received but not yet handed over.
        const qint64 kept = QFileInfo(landed() + ".part").size();
        if (TestPeer::Response::Ending(ending) == TestPeer::Response::Ending::Close) {
            QCOMPARE(kept, half);
            QCOMPARE(cell.download()->progress(), 0.5);
        }
        QVERIFY(kept <= half);

        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        const TestPeer::Request resumed = m_peer->fileRequests(FilePath).constLast();
        QCOMPARE(resumed.header("range"), kept > 0 ? "bytes=" + QByteArray::number(kept) + '-' : QByteArray());
        QCOMPARE(resumed.header("if-range"), kept > 0 ? QByteArray("\"v1\"") : QByteArray());
        QCOMPARE(m_peer->fileRequests(FilePath).size(), 2);
        QVERIFY(contentsOf(landed()) == bytes);
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
    }

    void resumesAfterTheAppRestarts()
    {
        const QByteArray bytes = packageBytes(100 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 40 * 1024, TestPeer::Response::Ending::Close);
        {
            GameCell cell;
            cell.setCellData(game(Gameid));
            downloadUntil(cell, QStringLiteral("继续"));
        }
        m_env->restart();
        GameCell cell;
        cell.setCellData(game(Gameid));
        QCOMPARE(cell.download()->title(), QStringLiteral("继续"));
        QCOMPARE(cell.download()->progress(), 0.4);
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), QByteArray("bytes=40960-"));
        QVERIFY(contentsOf(landed()) == bytes);

        m_env->restart(); // a finished download is known after a restart too
        GameCell again;
        again.setCellData(game(Gameid));
        QCOMPARE(again.download()->title(), QStringLiteral("打开"));
    }

    void changedFileStartsOver_data()
    {
        QTest::addColumn<QByteArray>("newTag");
        QTest::addColumn<int>("newSize");
        // The resumed request's answer is the whole new file (If-Range), or the client asks
        // for it once more, without a range, after a part that cannot be of its file.
        QTest::addColumn<int>("requests");
        QTest::newRow("another tag") << QByteArray("\"v2\"") << 120 * 1024 << 2;
        QTest::newRow("same tag, longer") << QByteArray("\"v1\"") << 150 * 1024 << 3;
        QTest::newRow("same tag, shorter than what arrived") << QByteArray("\"v1\"") << 30 * 1024 << 3;
    }

    void changedFileStartsOver()
    {
        QFETCH(QByteArray, newTag);
        QFETCH(int, newSize);
        QFETCH(int, requests);
        ToastLog shown;
        m_peer->serveFile(FilePath, packageBytes(100 * 1024, 1), "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 50 * 1024, TestPeer::Response::Ending::Close);
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("继续"));

        const QByteArray changed = packageBytes(newSize, 2);
        m_peer->serveFile(FilePath, changed, newTag);
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QVERIFY(contentsOf(landed()) == changed);
        QCOMPARE(shown.texts,
                 (QStringList{QStringLiteral("网络中断，下载已暂停"), QStringLiteral("文件已更新，重新下载")}));
        const QList<TestPeer::Request> asked = m_peer->fileRequests(FilePath);
        QCOMPARE(asked.size(), requests);
        QCOMPARE(asked.at(1).header("range"), QByteArray("bytes=51200-"));
        QCOMPARE(asked.at(1).header("if-range"), QByteArray("\"v1\""));
        QCOMPARE(asked.constLast().header("range"), requests == 2 ? QByteArray("bytes=51200-") : QByteArray());
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
    }

    void refusalIsReported()
    {
        ToastLog shown;
        const QByteArray bytes = packageBytes(80 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->respondToFile(FilePath, TestPeer::Response::raw(403, "forbidden"));
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("下载"));
        QTRY_COMPARE(shown.texts, QStringList{QStringLiteral("服务器拒绝了下载（403）")});
        QCOMPARE(filesUnder(folder()), QStringList());

        // Refused on resuming: what arrived is kept for another try.
        m_peer->breakNextFileAnswer(FilePath, 20 * 1024, TestPeer::Response::Ending::Close);
        downloadUntil(cell, QStringLiteral("继续"));
        m_peer->respondToFile(FilePath, TestPeer::Response::raw(503, "busy"));
        cell.downloadTapped();
        QTRY_COMPARE(shown.texts.constLast(), QStringLiteral("服务器拒绝了下载（503）"));
        QCOMPARE(cell.download()->title(), QStringLiteral("继续"));
        QCOMPARE(QFileInfo(landed() + ".part").size(), 20 * 1024);
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QVERIFY(contentsOf(landed()) == bytes);
    }

    void pauseKeepsWhatArrivedAndResumeGoesOn()
    {
        const QByteArray bytes = packageBytes(1000);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 400, TestPeer::Response::Ending::Stall);
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("40%"));
        QCOMPARE(cell.download()->progress(), 0.4);
        cell.downloadTapped();
        QCOMPARE(cell.download()->title(), QStringLiteral("继续"));
        QCOMPARE(QFileInfo(landed() + ".part").size(), 400);
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), QByteArray("bytes=400-"));
        QVERIFY(contentsOf(landed()) == bytes);
        QCOMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), 1);
    }

    void twoTapsRunOneDownloadThatEveryRowOfTheGameShows()
    {
        const QByteArray bytes = packageBytes(1000);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 250, TestPeer::Response::Ending::Stall);
        GameCell first;
        GameCell second;
        GameCell other;
        first.setCellData(game(Gameid));
        second.setCellData(game(Gameid));
        other.setCellData(game(QStringLiteral("1008")));
        answerWithTheFile();
        answerWithTheFile();
        first.downloadTapped();
        first.downloadTapped(); // before the first answer: both requests go
        QTRY_COMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), 2);
        QTRY_COMPARE(second.download()->title(), QStringLiteral("25%"));
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->fileRequests(FilePath).size(), 1);
        QCOMPARE(first.download()->title(), QStringLiteral("25%"));
        QCOMPARE(other.download()->title(), QStringLiteral("下载"));

        // A row reused for another game and back shows each game's own.
        second.setCellData(game(QStringLiteral("1008")));
        QCOMPARE(second.download()->title(), QStringLiteral("下载"));
        second.setCellData(game(Gameid));
        QCOMPARE(second.download()->progress(), 0.25);
    }

    void downloadOutlivesTheRowThatAskedForIt()
    {
        const QByteArray bytes = packageBytes(50 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(fileAddress()).heldBack());
        {
            GameCell cell;
            cell.setCellData(game(Gameid));
            cell.downloadTapped();
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        m_peer->release();
        QTRY_VERIFY(QFileInfo::exists(landed()));
        QVERIFY(contentsOf(landed()) == bytes);
        GameCell later;
        later.setCellData(game(Gameid));
        QCOMPARE(later.download()->title(), QStringLiteral("打开"));
    }

    void storeLinkGoesToTheSystem()
    {
        AddressCatcher catcher({QStringLiteral("market"), QStringLiteral("itms-apps")});
        GameCell cell;
        cell.setCellData(game(Gameid));
        const QList<QUrl> links{QUrl(QStringLiteral("market://details?id=com.example.game")),
                                QUrl(QStringLiteral("itms-apps://itunes.apple.com/app/id1007"))};
        for (const QUrl &link : links) {
            m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(link.toString()));
            cell.downloadTapped();
        }
        QTRY_COMPARE(catcher.opened, links);
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        QCOMPARE(filesUnder(folder()), QStringList());
    }

    void removedFileIsDownloadedAgain()
    {
        const QByteArray bytes = packageBytes(10 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("打开"));
        QVERIFY(QFile::remove(landed()));
        answerWithTheFile();
        cell.downloadTapped(); // "打开" finds nothing to open: asks for the address again
        QTRY_COMPARE(m_peer->fileRequests(FilePath).size(), 2);
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QVERIFY(contentsOf(landed()) == bytes);
    }

    void fullDiskReportsAndLeavesNoFile_data()
    {
        QTest::addColumn<bool>("tmpfs"); // a small filesystem; otherwise a limit on the size of a file
        QTest::newRow("small filesystem") << true;
        QTest::newRow("file size limit") << false;
    }

    void fullDiskReportsAndLeavesNoFile()
    {
        QFETCH(bool, tmpfs);
        QTemporaryDir smallDir;
        const QString small = smallDir.path();
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        if (tmpfs) {
            // In a mount namespace of this process's own, so nothing outlives it.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", qPrintable(small), "tmpfs", 0, "size=128k") != 0)
                QSKIP("no right to mount a small filesystem here; the file size limit stands in");
        }
        AppContext::Options options;
        options.downloadFolder = small;
        startEnvironment(std::move(options));
        ToastLog shown;
        const QByteArray bytes = packageBytes(600 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        GameCell cell;
        cell.setCellData(game(Gameid));
        if (!tmpfs) {
            signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
            rlimit limited = before;
            limited.rlim_cur = 128 * 1024;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        }
        answerWithTheFile();
        cell.downloadTapped();
        QTRY_COMPARE(shown.texts, QStringList{QStringLiteral("无法保存文件，存储空间可能已满，下载未完成")});
        setrlimit(RLIMIT_FSIZE, &before);
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        QCOMPARE(filesUnder(small), QStringList());
        if (tmpfs)
            umount(qPrintable(small));
        DBHelper database;
        QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
    }

    void rowShowsTheProgressAsARingAndAPercentage()
    {
        m_peer->serveFile(FilePath, packageBytes(1000), "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 400, TestPeer::Response::Ending::Stall);
        QmlScene scene(&m_engine);
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Catalogue\nGameRow {}"));
        scene.root()->setProperty("record", QVariant::fromValue(game(Gameid)));
        QQuickItem *button = scene.find(QStringLiteral("downloadButton"));
        QVERIFY(!scene.findUnder(button, QStringLiteral("ring"))->isVisible());
        answerWithTheFile();
        scene.click(button);
        QTRY_COMPARE(button->property("title").toString(), QStringLiteral("40%"));
        QVERIFY(scene.findUnder(button, QStringLiteral("ring"))->isVisible());

        // The ring covers the first 40 % of the circle from twelve o'clock, clockwise.
        const QPointF centre = button->mapToScene(QPointF(25, 25));
        const auto at = [&](qreal share) {
            const qreal angle = -M_PI / 2 + 2 * M_PI * share;
            return centre + QPointF(std::cos(angle), std::sin(angle)) * 22.5;
        };
        const QColor brand(0xf9, 0x69, 0x69);
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60;
        };
        QImage shot;
        QTRY_VERIFY((shot = scene.grab(), near(shot.pixelColor(at(0.2).toPoint()), brand)));
        QVERIFY(near(shot.pixelColor(at(0.35).toPoint()), brand));
        QVERIFY(near(shot.pixelColor(at(0.6).toPoint()), Qt::white));
        QVERIFY(near(shot.pixelColor(at(0.9).toPoint()), Qt::white));

        scene.click(button); // pauses
        QCOMPARE(button->property("title").toString(), QStringLiteral("继续"));
        QVERIFY(scene.findUnder(button, QStringLiteral("ring"))->isVisible());
    }
};

QTEST_MAIN(DownloadsTest)
#include "tst_downloads.moc"
