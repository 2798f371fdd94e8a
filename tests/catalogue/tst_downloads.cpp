// "下载" as the app's own download: progress in the button, pause and resume (also after a
// restart and a broken connection), a file that changes meanwhile, refusals, a full disk,
// one download per game however often it is asked for, and store links left to the system.
#include "AddressCatcher.h"
#include "DownloadFiles.h"
#include "QmlScene.h"
#include "RefusingPort.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/kit/FileDownloads.h"
#include "app/platform/ToolClass.h"
#include "catalogue/GameCell.h"
#include "store/DBHelper.h"
#include "store/DownloadTable.h"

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

// Q_IMPORT_QML_PLUGIN registers statically linked QML plugins, so the "import Ovenda.Catalogue" in
// the scenes loaded below resolves without loading a plugin from disk.
Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)

namespace {
// The peer path under which every test serves the package. serveFile, breakNextFileAnswer,
// respondToFile and fileRequests all take it, so requests for this path can be counted and
// inspected apart from any other path.
const QByteArray FilePath = "/files/1007.apk";
// The game whose download the tests follow. Rows set to "1008" serve as another game that must not
// share this game's download.
const QString Gameid = QStringLiteral("1007");

// Builds the smallest record a row is given: only an id and a name. Nothing else in the record
// takes part in downloading.
GameModel game(const QString &gameid)
{
    return GameModel::modelWithDict({{"gameid", gameid}, {"gamename", "星海远征"}});
}

// Returns an empty array when the file cannot be opened. A missing file therefore compares unequal
// to every package here, because all of them are non-empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each test function gets a fresh environment and a serving peer from init(), and cleanup() tears
// both down. The download state a row shows is checked through GameCell::download(), the peer's
// request log, the files under folder() and the stored download rows.
class DownloadsTest : public QObject
{
    Q_OBJECT
    std::optional<TestEnvironment> m_env;
    // Always reset before m_env, both in startEnvironment and in cleanup, so the peer never
    // outlasts the environment it was started in.
    std::unique_ptr<TestPeer> m_peer;
    // One engine serves the whole run. Its import path is added once in initTestCase, and each QML
    // test builds a new scene on it.
    QQmlEngine m_engine;

    // Asked of the shared FileDownloads each time, so after startEnvironment with a downloadFolder
    // option it reports the folder of the new environment.
    QString folder() const { return FileDownloads::shared().folder(); }
    // The final name of a finished download. Tests append ".part" to it to measure the partial
    // file of a paused or broken download.
    QString landed() const { return folder() + QStringLiteral("/1007.apk"); }
    // The peer's base URL followed by "/files/1007.apk". This is the address the "downloadgame"
    // answer hands to the client.
    QString fileAddress() const { return m_peer->url().toString() + QString::fromLatin1(FilePath); }
    // Queues one answer to the "downloadgame" call. Tests queue one answer per address request
    // they expect: twoTapsRunOneDownload… queues two for two taps, and changedFileStartsOver
    // queues a second one only in the row that asks again.
    void answerWithTheFile() { m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(fileAddress())); }

    // Starts the game's download from a row and waits until it has ended one way or another.
    void downloadUntil(GameCell &cell, const QString &title)
    {
        // The answer is queued before the tap, so the address request that the tap sends finds it
        // waiting.
        answerWithTheFile();
        cell.downloadTapped();
        // QTRY_COMPARE keeps running the event loop until the title matches or the wait times out.
        // The titles used as end states are "打开" (finished), "继续" (paused), "下载" (back to the
        // start) and a percentage (stalled mid-way).
        QTRY_COMPARE(cell.download()->title(), title);
    }

    // Tears down the peer, then the environment, then builds a new environment from the options
    // and starts a new peer in it. init calls it with no options; the disk tests call it again
    // with downloadFolder pointing at a small folder.
    void startEnvironment(AppContext::Options options = {})
    {
        m_peer.reset();
        m_env.reset();
        m_env.emplace(std::move(options));
        m_peer = TestPeer::startServing();
    }

private Q_SLOTS:
    // The QML modules are looked up under the qrc:/ resource root.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void init()
    {
        startEnvironment();
        // startServing can give null; checking here fails the test before any call through m_peer.
        QVERIFY(m_peer);
    }

    // Same teardown order as startEnvironment: peer first, then environment.
    void cleanup()
    {
        m_peer.reset();
        m_env.reset();
    }

    void progressReachesTheWholeFileWhichOpensItsFolder()
    {
        // 300 × 1024 = 307200 bytes, large enough that several percentage steps appear before
        // 100%.
        const QByteArray bytes = packageBytes(300 * 1024);
        // The string "\"v1\"" is the ETag sent with the file. Later tests expect it back in
        // If-Range.
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        GameCell cell;
        cell.setCellData(game(Gameid));
        // Before any tap the button reads "下载". A progress of -1.0 means no progress is shown.
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        QCOMPARE(cell.download()->progress(), -1.0);
        QStringList titles;
        // Records every title the download reports, in order, so the check below can see the steps
        // in between as well as the end state.
        connect(cell.download(), &GameDownload::changed, this, [&] { titles.append(cell.download()->title()); });
        downloadUntil(cell, QStringLiteral("打开"));

        QVERIFY2(titles.contains(QStringLiteral("100%")), qPrintable(titles.join(' ')));
        int last = 0;
        // The last title is "打开" and is left out; titles without "%" are skipped. The percentages
        // must never go down, so "12% 40% 100%" passes and "40% 12%" fails.
        for (const QString &title : titles.mid(0, titles.size() - 1)) {
            if (!title.endsWith('%'))
                continue;
            // chopped(1) drops the "%", so "40%" gives 40.
            const int percent = title.chopped(1).toInt();
            QVERIFY2(percent >= last, qPrintable(titles.join(' ')));
            last = percent;
        }
        // The folder is the platform's download location, and it lies inside the test
        // environment's home rather than the real user's.
        QCOMPARE(folder(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QVERIFY(folder().startsWith(m_env->home()));
        // Exactly one file remains under the folder: the final one, with no ".part" beside it.
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
        QVERIFY(contentsOf(landed()) == bytes);
        // Once finished, progress goes back to -1.0, like a download that never started.
        QCOMPARE(cell.download()->progress(), -1.0);
        // header() gives an empty array when the header is absent. A first download sends no
        // Range.
        QCOMPARE(m_peer->fileRequests(FilePath).constFirst().header("range"), QByteArray());

        // Collects the URLs the app asks the system to open with the "file" scheme, instead of
        // opening them.
        AddressCatcher catcher({QStringLiteral("file")});
        cell.downloadTapped();
        // A tap on "打开" opens the folder holding the package, not the package itself.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder())});
        QVERIFY(m_peer->nothingMoreArrives()); // "打开" asks nothing of the service
    }

    void brokenConnectionResumesToTheRightFile_data()
    {
        // The column is an int because the Ending enum is stored that way in the data table; it is
        // cast back when used.
        QTest::addColumn<int>("ending"); // a TestPeer::Response::Ending
        QTest::newRow("closed") << int(TestPeer::Response::Ending::Close);
        QTest::newRow("reset") << int(TestPeer::Response::Ending::Reset);
    }

    void brokenConnectionResumesToTheRightFile()
    {
        QFETCH(int, ending);
        ToastLog shown;
        const QByteArray bytes = packageBytes(200 * 1024);
        // Half of 200 × 1024 is 102400 bytes. This is where the first answer breaks.
        const int half = bytes.size() / 2;
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        // Only the next answer for this path breaks, after `half` bytes. The resumed request then
        // gets the file as served.
        m_peer->breakNextFileAnswer(FilePath, half, TestPeer::Response::Ending(ending));
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("继续"));
        // Exactly one toast: the pause notice. The resume that follows adds none.
        QCOMPARE(shown.texts, QStringList{QStringLiteral("网络中断，下载已暂停")});
        QVERIFY2(!QFileInfo::exists(landed()), "a half file never takes the final name");
        // A reset may drop what the system had received but not yet handed over.
        const qint64 kept = QFileInfo(landed() + ".part").size();
        if (TestPeer::Response::Ending(ending) == TestPeer::Response::Ending::Close) {
            QCOMPARE(kept, half);
            QCOMPARE(cell.download()->progress(), 0.5);
        }
        // Whatever the ending, the partial file never holds more than was sent, and after a Reset
        // it may hold 0 bytes.
        QVERIFY(kept <= half);

        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        const TestPeer::Request resumed = m_peer->fileRequests(FilePath).constLast();
        // With 102400 bytes kept the resume asks "bytes=102400-". With nothing kept it sends
        // neither Range nor If-Range, so it is a plain fresh request.
        QCOMPARE(resumed.header("range"), kept > 0 ? "bytes=" + QByteArray::number(kept) + '-' : QByteArray());
        // If-Range repeats the first answer's ETag, so the peer sends the rest only if the file is
        // still the same version.
        QCOMPARE(resumed.header("if-range"), kept > 0 ? QByteArray("\"v1\"") : QByteArray());
        // Two file requests in all: the broken one and the resume. Neither a retry nor a second
        // resume happens.
        QCOMPARE(m_peer->fileRequests(FilePath).size(), 2);
        QVERIFY(contentsOf(landed()) == bytes);
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
    }

    void resumesAfterTheAppRestarts()
    {
        // 100 × 1024 = 102400 bytes; the first answer breaks after 40 × 1024 = 40960 bytes.
        const QByteArray bytes = packageBytes(100 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 40 * 1024, TestPeer::Response::Ending::Close);
        {
            // The row lives only inside this block, so it is destroyed before the restart and
            // nothing in it carries state across.
            GameCell cell;
            cell.setCellData(game(Gameid));
            downloadUntil(cell, QStringLiteral("继续"));
        }
        // After the restart the new row can show "继续" and 0.4 only from what the download left on
        // disk and in storage.
        m_env->restart();
        GameCell cell;
        cell.setCellData(game(Gameid));
        QCOMPARE(cell.download()->title(), QStringLiteral("继续"));
        // 40960 / 102400 = 0.4.
        QCOMPARE(cell.download()->progress(), 0.4);
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        // The resume after a restart starts where the partial file ends: 40 × 1024 = 40960.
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
        // The resumed request's answer is the whole new file (If-Range): the client asks the
        // service for the address again and fetches it from there; or it is a part that cannot
        // be of its file: the client asks for the file once more from the same address. Either
        // way the last request has no range.
        QTest::addColumn<int>("addressRequests");
        // Another ETag: If-Range fails, so the peer sends the whole 120 × 1024 file, and the
        // client asks "downloadgame" a second time.
        QTest::newRow("another tag") << QByteArray("\"v2\"") << 120 * 1024 << 2;
        // The tag still matches, so the peer may answer the range. Only the total length, 150 ×
        // 1024 instead of the first 102400, differs from what was recorded.
        QTest::newRow("same tag, longer") << QByteArray("\"v1\"") << 150 * 1024 << 1;
        // 30 × 1024 = 30720 bytes is less than the 51200 bytes already kept, so no part of this
        // file can follow what arrived.
        QTest::newRow("same tag, shorter than what arrived") << QByteArray("\"v1\"") << 30 * 1024 << 1;
    }

    void changedFileStartsOver()
    {
        QFETCH(QByteArray, newTag);
        QFETCH(int, newSize);
        QFETCH(int, addressRequests);
        ToastLog shown;
        m_peer->serveFile(FilePath, packageBytes(100 * 1024, 1), "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 50 * 1024, TestPeer::Response::Ending::Close);
        GameCell cell;
        cell.setCellData(game(Gameid));
        // Paused after 50 × 1024 = 51200 bytes of the first version.
        downloadUntil(cell, QStringLiteral("继续"));

        const QByteArray changed = packageBytes(newSize, 2);
        // Replaces the file served under the same path. From here every request for FilePath gets
        // the new contents and tag.
        m_peer->serveFile(FilePath, changed, newTag);
        // Only the new-tag row expects a second address request, so only that row queues a second
        // answer.
        if (addressRequests > 1)
            answerWithTheFile();
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QVERIFY(contentsOf(landed()) == changed);
        // After "打开" no request reaches the peer, so the client does not keep retrying in the
        // background.
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), addressRequests);
        // The pause and the restart are each told once, in that order.
        QCOMPARE(shown.texts,
                 (QStringList{QStringLiteral("网络中断，下载已暂停"), QStringLiteral("文件已更新，重新下载")}));
        const QList<TestPeer::Request> asked = m_peer->fileRequests(FilePath);
        // Three file requests: the broken first, the ranged resume with If-Range, and the fresh
        // fetch that replaces the old part.
        QCOMPARE(asked.size(), 3);
        // 50 × 1024 = 51200, the size of the partial file at the pause.
        QCOMPARE(asked.at(1).header("range"), QByteArray("bytes=51200-"));
        QCOMPARE(asked.at(1).header("if-range"), QByteArray("\"v1\""));
        // The fetch that replaces the old part carries no Range, so nothing of the old version is
        // joined to the new.
        QCOMPARE(asked.constLast().header("range"), QByteArray());
        // The old version's ".part" does not remain beside the finished file.
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
    }

    void refusalIsReported()
    {
        ToastLog shown;
        const QByteArray bytes = packageBytes(80 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        // respondToFile sets the answer for the next request to this path. After that one answer
        // the served file is sent again, which is how the later tries in this test succeed.
        m_peer->respondToFile(FilePath, TestPeer::Response::raw(403, "forbidden"));
        GameCell cell;
        cell.setCellData(game(Gameid));
        // A refusal before anything arrived ends in "下载", not "继续": there is nothing to resume.
        downloadUntil(cell, QStringLiteral("下载"));
        QTRY_COMPARE(shown.texts, QStringList{QStringLiteral("服务器拒绝了下载（403）")});
        // No partial file is left by the refused first request.
        QCOMPARE(filesUnder(folder()), QStringList());

        // Refused on resuming: what arrived is kept for another try.
        m_peer->breakNextFileAnswer(FilePath, 20 * 1024, TestPeer::Response::Ending::Close);
        downloadUntil(cell, QStringLiteral("继续"));
        // This time the refusal comes on the resumed request, after 20 × 1024 bytes have been
        // kept.
        m_peer->respondToFile(FilePath, TestPeer::Response::raw(503, "busy"));
        cell.downloadTapped();
        QTRY_COMPARE(shown.texts.constLast(), QStringLiteral("服务器拒绝了下载（503）"));
        // A refused resume leaves the download paused, and the partial file keeps its 20480 bytes
        // for the next tap.
        QCOMPARE(cell.download()->title(), QStringLiteral("继续"));
        QCOMPARE(QFileInfo(landed() + ".part").size(), 20 * 1024);
        // The third tap gets the file and completes from the kept part.
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        QVERIFY(contentsOf(landed()) == bytes);
    }

    void pauseKeepsWhatArrivedAndResumeGoesOn()
    {
        // 1000 bytes, stalled after 400, gives an even 40%.
        const QByteArray bytes = packageBytes(1000);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        // Stall keeps the answer open without sending more, so the download stays running at 40%
        // instead of pausing by itself.
        m_peer->breakNextFileAnswer(FilePath, 400, TestPeer::Response::Ending::Stall);
        GameCell cell;
        cell.setCellData(game(Gameid));
        // A percentage title marks a download that is still running.
        downloadUntil(cell, QStringLiteral("40%"));
        QCOMPARE(cell.download()->progress(), 0.4);
        // A tap on a running download pauses it at once. The title is checked with QCOMPARE, with
        // no event-loop turn.
        cell.downloadTapped();
        QCOMPARE(cell.download()->title(), QStringLiteral("继续"));
        // The 400 bytes received before the pause are on disk.
        QCOMPARE(QFileInfo(landed() + ".part").size(), 400);
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        // The resume asks for the bytes after the 400 kept.
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), QByteArray("bytes=400-"));
        QVERIFY(contentsOf(landed()) == bytes);
        // Pause and resume reuse the first address, so "downloadgame" is called only once.
        QCOMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), 1);
    }

    void twoTapsRunOneDownloadThatEveryRowOfTheGameShows()
    {
        const QByteArray bytes = packageBytes(1000);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        // 250 of 1000 bytes gives 25%.
        m_peer->breakNextFileAnswer(FilePath, 250, TestPeer::Response::Ending::Stall);
        GameCell first;
        GameCell second;
        GameCell other;
        first.setCellData(game(Gameid));
        second.setCellData(game(Gameid));
        other.setCellData(game(QStringLiteral("1008")));
        // Two answers are queued because each tap sends its own address request.
        answerWithTheFile();
        answerWithTheFile();
        first.downloadTapped();
        first.downloadTapped(); // before the first answer: both requests go
        // Both address requests reach the peer.
        QTRY_COMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), 2);
        // The second row was never tapped, yet it shows the same running download.
        QTRY_COMPARE(second.download()->title(), QStringLiteral("25%"));
        QVERIFY(m_peer->nothingMoreArrives());
        // Only one file request: the second address answer does not start a second transfer of the
        // same game.
        QCOMPARE(m_peer->fileRequests(FilePath).size(), 1);
        QCOMPARE(first.download()->title(), QStringLiteral("25%"));
        // A row of another game is untouched by this game's download.
        QCOMPARE(other.download()->title(), QStringLiteral("下载"));

        // A row reused for another game and back shows each game's own.
        second.setCellData(game(QStringLiteral("1008")));
        // Reassigned to 1008, the reused row shows that game's state ("下载").
        QCOMPARE(second.download()->title(), QStringLiteral("下载"));
        second.setCellData(game(Gameid));
        // Reassigned back, it shows 1007's progress again: 250 / 1000 = 0.25.
        QCOMPARE(second.download()->progress(), 0.25);
    }

    void downloadOutlivesTheRowThatAskedForIt()
    {
        const QByteArray bytes = packageBytes(50 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        // heldBack keeps the address answer from being sent until release() is called.
        m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(fileAddress()).heldBack());
        {
            GameCell cell;
            cell.setCellData(game(Gameid));
            cell.downloadTapped();
            // The address request has arrived before the row that sent it is destroyed at the end
            // of the block.
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        // The answer is sent only after the row is gone. The download must still run to the end
        // without it.
        m_peer->release();
        QTRY_VERIFY(QFileInfo::exists(landed()));
        QVERIFY(contentsOf(landed()) == bytes);
        GameCell later;
        later.setCellData(game(Gameid));
        // A row created afterwards sees the finished download.
        QCOMPARE(later.download()->title(), QStringLiteral("打开"));
    }

    void storeLinkGoesToTheSystem()
    {
        // Catches URLs with these two store schemes instead of handing them to the system.
        AddressCatcher catcher({QStringLiteral("market"), QStringLiteral("itms-apps")});
        GameCell cell;
        cell.setCellData(game(Gameid));
        const QList<QUrl> links{QUrl(QStringLiteral("market://details?id=com.example.game")),
                                QUrl(QStringLiteral("itms-apps://itunes.apple.com/app/id1007"))};
        // Each link is queued just before its own tap, so the first tap gets the first link and
        // the second tap the second.
        for (const QUrl &link : links) {
            m_peer->respond(QStringLiteral("downloadgame"), TestPeer::Response::ok(link.toString()));
            cell.downloadTapped();
        }
        // Both links go to the system, in the order tapped.
        QTRY_COMPARE(catcher.opened, links);
        // A store link starts no download: the title stays "下载" and no file is written.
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
        // The finished file is removed while the row still reads "打开".
        QVERIFY(QFile::remove(landed()));
        answerWithTheFile();
        cell.downloadTapped(); // "打开" finds nothing to open: asks for the address again
        // A second file request shows the package is fetched again rather than a missing file
        // being opened.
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
        // QTemporaryDir removes the folder when the test function returns.
        QTemporaryDir smallDir;
        const QString small = smallDir.path();
        // The file size limit in force before the test, kept so it can be restored.
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        // The root is remounted MS_REC | MS_PRIVATE so the 128k tmpfs mounted next does not
        // propagate out of the new namespace. Without the rights to do this the row is skipped.
        if (tmpfs) {
            // In a mount namespace of this process's own, so nothing outlives it.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", qPrintable(small), "tmpfs", 0, "size=128k") != 0)
                QSKIP("no right to mount a small filesystem here; the file size limit stands in");
        }
        AppContext::Options options;
        options.downloadFolder = small;
        // A new environment whose download folder is the small folder. Every file the download
        // writes goes there.
        startEnvironment(std::move(options));
        ToastLog shown;
        // 600 × 1024 = 614400 bytes, well over the 128 × 1024 the small folder or the size limit
        // allows.
        const QByteArray bytes = packageBytes(600 * 1024);
        // Without a declared length nothing tells the disk is too small before it fills.
        m_peer->serveFile(FilePath, bytes, TestPeer::FileHeaders{.etag = "\"v1\"", .declaresLength = false});
        GameCell cell;
        cell.setCellData(game(Gameid));
        // The limit is set only after the environment and the row exist, just before the tap, so
        // the files those create are not held to it.
        if (!tmpfs) {
            signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
            rlimit limited = before;
            // 128 × 1024 = 131072 bytes per file.
            limited.rlim_cur = 128 * 1024;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        }
        answerWithTheFile();
        cell.downloadTapped();
        QTRY_COMPARE(shown.texts, QStringList{QStringLiteral("无法保存文件，存储空间可能已满，下载未完成")});
        // The limit is restored right after the toast, before the checks and the database access
        // that follow.
        setrlimit(RLIMIT_FSIZE, &before);
        // A failed write leaves nothing to resume, so the title is "下载", not "继续".
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        // Neither the final file nor a ".part" stays in the folder.
        QCOMPARE(filesUnder(small), QStringList());
        if (tmpfs)
            umount(qPrintable(small));
        DBHelper database;
        // No stored download row remains for the failed download either.
        QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
    }

    void cancelAndDeleteRemoveTheFileAndTheRow_data()
    {
        QTest::addColumn<QString>("reached"); // the title the download is cancelled at
        QTest::addColumn<int>("breakAt"); // where the file's answer breaks; -1 never
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("action");
        // Rows: running (stalled at 400 of 1000, "40%"), paused (closed at 400, "继续") and finished
        // ("打开"). The finished row never breaks, so its ending value 0 is unused.
        QTest::newRow("running") << "40%" << 400 << int(TestPeer::Response::Ending::Stall) << "取消下载";
        QTest::newRow("paused") << "继续" << 400 << int(TestPeer::Response::Ending::Close) << "取消下载";
        QTest::newRow("finished") << "打开" << -1 << 0 << "删除";
    }

    void cancelAndDeleteRemoveTheFileAndTheRow()
    {
        QFETCH(QString, reached);
        QFETCH(int, breakAt);
        QFETCH(int, ending);
        QFETCH(QString, action);
        m_peer->serveFile(FilePath, packageBytes(1000), "\"v1\"");
        if (breakAt >= 0)
            m_peer->breakNextFileAnswer(FilePath, breakAt, TestPeer::Response::Ending(ending));
        GameCell cell;
        GameCell sameGame;
        cell.setCellData(game(Gameid));
        sameGame.setCellData(game(Gameid));
        // With no download there is nothing to cancel, and cancelTitle is empty.
        QCOMPARE(cell.download()->cancelTitle(), QString());
        downloadUntil(cell, reached);
        // A running or paused download offers "取消下载"; a finished one offers "删除".
        QCOMPARE(cell.download()->cancelTitle(), action);
        // Something is on disk before the cancel: a partial file or the finished one.
        QVERIFY(!filesUnder(folder()).isEmpty());

        // cancel() acts at once. The checks below use QCOMPARE with no waiting.
        cell.download()->cancel();
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        // The other row of the same game is reset too, since both show one download.
        QCOMPARE(sameGame.download()->title(), QStringLiteral("下载"));
        QCOMPARE(cell.download()->progress(), -1.0);
        QCOMPARE(filesUnder(folder()), QStringList());
        DBHelper database;
        // No file and no stored row remain.
        QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
        // After a restart the game still reads "下载", so nothing of the cancelled download was kept
        // anywhere.
        m_env->restart();
        GameCell afterRestart;
        afterRestart.setCellData(game(Gameid));
        QCOMPARE(afterRestart.download()->title(), QStringLiteral("下载"));

        // A new download of the game starts from nothing, under the same name.
        m_peer->serveFile(FilePath, packageBytes(1000, 3), "\"v2\"");
        downloadUntil(afterRestart, QStringLiteral("打开"));
        // No Range header: the new download does not resume from anything the cancelled one left.
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), QByteArray());
        QVERIFY(contentsOf(landed()) == packageBytes(1000, 3));
    }

    void rowButtonHeldOffersToCancel()
    {
        QmlScene::failOnOurQmlWarnings();
        m_peer->serveFile(FilePath, packageBytes(1000), "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 400, TestPeer::Response::Ending::Close);
        QmlScene scene(&m_engine);
        // Loads a GameRow through the module import, the same component the catalogue uses.
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Catalogue\nGameRow {}"));
        scene.root()->setProperty("record", QVariant::fromValue(game(Gameid)));
        QQuickItem *button = scene.find(QStringLiteral("downloadButton"));
        QObject *menu = scene.root()->findChild<QObject *>(QStringLiteral("downloadMenu"));
        QVERIFY(menu);
        // The point (25, 25) in the button's own coordinates, mapped to window coordinates for the
        // mouse events.
        const QPoint centre = button->mapToScene(QPointF(25, 25)).toPoint();
        answerWithTheFile();
        // The file breaks at 400 with Close, so the click leads to "继续".
        scene.click(button);
        QTRY_COMPARE(button->property("title").toString(), QStringLiteral("继续"));
        // The button is pressed and held without release; the menu must become visible while it is
        // held.
        QTest::mousePress(scene.window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(menu->property("visible").toBool());
        // Released only after the menu shows, so the hold, not a click, opened it.
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, centre);
        QQuickItem *item = nullptr;
        // Searched from the window's content item rather than from the row. The assignment inside
        // the double parentheses keeps the found item for the checks below.
        QTRY_VERIFY((item = QmlScene::findUnder(scene.window()->contentItem(), QStringLiteral("cancelDownloadItem"))));
        QCOMPARE(item->property("text").toString(), QStringLiteral("取消下载"));
        // Waits until the item is visible and laid out with a height, so the click lands on it.
        QTRY_VERIFY(item->isVisible() && item->height() > 0);
        scene.click(item);
        // Choosing "取消下载" puts the button back at "下载" and deletes the partial file.
        QTRY_COMPARE(button->property("title").toString(), QStringLiteral("下载"));
        QCOMPARE(filesUnder(folder()), QStringList());
    }

    void refusedResumeAsksForTheAddressOnce_data()
    {
        QTest::addColumn<int>("refusal"); // 200: the whole file, the range ignored
        QTest::addColumn<bool>("renewedWorks");
        QTest::newRow("range ignored, new address works") << 200 << true;
        QTest::newRow("range ignored, new address refused") << 200 << false;
        // Each refusal status gets two rows; for example "403, new address works" and "403, new
        // address refused too".
        for (int status : {403, 404, 410}) {
            QTest::addRow("%d, new address works", status) << status << true;
            QTest::addRow("%d, new address refused too", status) << status << false;
        }
    }

    void refusedResumeAsksForTheAddressOnce()
    {
        QFETCH(int, refusal);
        QFETCH(bool, renewedWorks);
        // A second path the renewed address points to, serving different contents.
        const QByteArray renewedPath = "/files/1007-fresh.apk";
        ToastLog shown;
        // Each alert is recorded as (id, title, message, actions). The id is needed to answer it
        // later.
        QList<std::tuple<int, QString, QString, QStringList>> alerts;
        connect(ToolClass::instance(), &ToolClass::alertRequested, this,
                [&](int id, const QString &title, const QString &message, const QStringList &actions) {
                    alerts.append({id, title, message, actions});
                });
        m_peer->serveFile(FilePath, packageBytes(80 * 1024, 1), "\"v1\"");
        m_peer->breakNextFileAnswer(FilePath, 20 * 1024, TestPeer::Response::Ending::Close);
        GameCell cell;
        cell.setCellData(game(Gameid));
        // Paused after 20 × 1024 = 20480 bytes.
        downloadUntil(cell, QStringLiteral("继续"));

        const QByteArray fresh = packageBytes(90 * 1024, 2);
        // The renewed path serves other contents under "\"v2\"", so success must show these bytes
        // rather than the original ones.
        m_peer->serveFile(renewedPath, fresh, "\"v2\"");
        if (refusal == 200)
            m_peer->serveFile(FilePath, packageBytes(80 * 1024, 1), {.etag = "\"v1\"", .honoursRanges = false});
        else
            m_peer->respondToFile(FilePath, TestPeer::Response::raw(refusal, "gone"));
        // The status the renewed address refuses with. In the 200 rows it is 403; in the others it
        // is the same status as the first refusal, so a 404 row gives 404 both times.
        const int secondRefusal = refusal == 200 ? 403 : refusal;
        if (!renewedWorks)
            m_peer->respondToFile(renewedPath, TestPeer::Response::raw(secondRefusal, "gone"));
        // The one further address answer points to the renewed path.
        m_peer->respond(QStringLiteral("downloadgame"),
                        TestPeer::Response::ok(m_peer->url().toString() + QString::fromLatin1(renewedPath)));
        cell.downloadTapped();
        // The expected message, for example "服务器拒绝了下载（403）".
        const QString reason = QStringLiteral("服务器拒绝了下载（%1）").arg(secondRefusal);
        if (renewedWorks) {
            QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
            QVERIFY(contentsOf(landed()) == fresh);
            // The renewed file is fetched once and without Range, so nothing of the kept part is
            // reused.
            QCOMPARE(m_peer->fileRequests(renewedPath).size(), 1);
            QCOMPARE(m_peer->fileRequests(renewedPath).constFirst().header("range"), QByteArray());
            QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
            // A renewal that succeeds raises no alert.
            QVERIFY(alerts.isEmpty());
        } else {
            // When the renewal is refused too, the download ends at "重试" with one alert titled
            // "下载失败", giving the reason and offering "取消下载" and "保留".
            QTRY_COMPARE(cell.download()->title(), QStringLiteral("重试"));
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(std::get<1>(alerts.constFirst()), QStringLiteral("下载失败"));
            QCOMPARE(std::get<2>(alerts.constFirst()), reason);
            QCOMPARE(std::get<3>(alerts.constFirst()),
                     (QStringList{QStringLiteral("取消下载"), QStringLiteral("保留")}));
            // The row's status text repeats the alert's reason, and cancelling stays on offer.
            QCOMPARE(cell.download()->statusText(), reason);
            QCOMPARE(cell.download()->cancelTitle(), QStringLiteral("取消下载"));
        }
        // The address was asked for once more, and only once.
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis().count(QStringLiteral("downloadgame")), 2);
        // The original path sees only the broken request and the ranged resume at 20480.
        QCOMPARE(m_peer->fileRequests(FilePath).size(), 2);
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), QByteArray("bytes=20480-"));
        // The pause said so; the refusal is told by the alert alone.
        QCOMPARE(shown.texts, QStringList{QStringLiteral("网络中断，下载已暂停")});
        if (renewedWorks)
            return;
        // Answering with index 0 picks the first action. It clears the partial file and the stored
        // row, as the checks below require.
        ToolClass::instance()->answerAlert(std::get<0>(alerts.constFirst()), 0); // "取消下载"
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        QCOMPARE(filesUnder(folder()), QStringList());
        DBHelper database;
        QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
    }

    void finishedFileRemovedOutsideShowsDownload()
    {
        m_peer->serveFile(FilePath, packageBytes(10 * 1024), "\"v1\"");
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, QStringLiteral("打开"));
        // The finished file is removed outside the app while the row reads "打开".
        QVERIFY(QFile::remove(landed()));
        // Checked with QCOMPARE straight after the removal, with no event-loop turn, so the title
        // has to reflect the missing file whenever it is read.
        QCOMPARE(cell.download()->title(), QStringLiteral("下载"));
        QCOMPARE(cell.download()->progress(), -1.0);
        QCOMPARE(cell.download()->cancelTitle(), QString());
        GameCell opened; // a row or page shown now
        opened.setCellData(game(Gameid));
        QCOMPARE(opened.download()->title(), QStringLiteral("下载"));
        DBHelper database;
        // The stored row of the finished download is gone too.
        QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
    }

    void completeOnlyWhenProven_data()
    {
        QTest::addColumn<bool>("declaresLength");
        QTest::addColumn<QByteArray>("digest"); // "right", "wrong" or empty for none
        QTest::addColumn<int>("sentBytes"); // the first answer's body is cut there; -1 whole
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("rangeAfter"); // a second tap resumes with a range and completes
        // The toast for a body the client cannot prove whole.
        const QString unproven = QStringLiteral("无法确认文件已完整，下载已暂停");
        // The toast for a digest that does not match.
        const QString mismatch = QStringLiteral("文件校验失败，已删除下载的文件");
        // Without a declared length or a digest, neither a cut body (30000 bytes) nor a whole one
        // can be proven complete, so both pause as "继续".
        QTest::newRow("no length, cut short") << false << QByteArray() << 30000 << "继续" << unproven << true;
        QTest::newRow("no length, whole") << false << QByteArray() << -1 << "继续" << unproven << true;
        // A matching digest proves the whole body even without a declared length.
        QTest::newRow("no length, right digest") << false << QByteArray("right") << -1 << "打开" << QString() << false;
        // A digest over the whole file cannot match a body cut at 30000 bytes, so the download is
        // deleted and returns to "下载".
        QTest::newRow("no length, cut short, digest")
            << false << QByteArray("right") << 30000 << "下载" << mismatch << false;
        // A wrong digest deletes the file even when the declared length is met.
        QTest::newRow("length, wrong digest") << true << QByteArray("wrong") << -1 << "下载" << mismatch << false;
        QTest::newRow("no length, wrong digest") << false << QByteArray("wrong") << -1 << "下载" << mismatch << false;
        QTest::newRow("length, right digest") << true << QByteArray("right") << -1 << "打开" << QString() << false;
    }

    void completeOnlyWhenProven()
    {
        QFETCH(bool, declaresLength);
        QFETCH(QByteArray, digest);
        QFETCH(int, sentBytes);
        QFETCH(QString, firstTitle);
        QFETCH(QString, toast);
        QFETCH(bool, rangeAfter);
        ToastLog shown;
        const QByteArray bytes = packageBytes(100 * 1024);
        TestPeer::FileHeaders headers{.etag = "\"v1\"", .declaresLength = declaresLength};
        // "right" is the digest of the bytes served; "wrong" is the digest of other bytes of the
        // same length.
        if (digest == "right")
            headers.reprDigest = TestPeer::reprDigest(bytes);
        else if (digest == "wrong")
            headers.reprDigest = TestPeer::reprDigest(packageBytes(100 * 1024, 9));
        m_peer->serveFile(FilePath, bytes, headers);
        if (sentBytes >= 0)
            m_peer->breakNextFileAnswer(FilePath, sentBytes, TestPeer::Response::Ending::Close);
        GameCell cell;
        cell.setCellData(game(Gameid));
        downloadUntil(cell, firstTitle);
        // Exactly the expected toast, or none at all in the rows that complete.
        QTRY_COMPARE(shown.texts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(cell.download()->title(), firstTitle);
        // In the completed rows the final file must equal the bytes served.
        if (firstTitle == QStringLiteral("打开")) {
            QVERIFY(contentsOf(landed()) == bytes);
            return;
        }
        QVERIFY2(!QFileInfo::exists(landed()), "an unproven file never takes the final name");
        if (!rangeAfter) {
            // In the digest-mismatch rows nothing is kept, not even a partial file.
            QCOMPARE(filesUnder(folder()), QStringList());
            return;
        }
        // The length a resumed answer gives (or its 416) proves it whole.
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        // The resume starts where the kept part ends: "bytes=30000-" after the cut,
        // "bytes=102400-" after a whole but unproven body.
        const QByteArray kept = sentBytes >= 0 ? QByteArray::number(sentBytes) : QByteArray::number(bytes.size());
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), "bytes=" + kept + '-');
        QVERIFY(contentsOf(landed()) == bytes);
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
    }

    void resumesOnlyWithAValidator_data()
    {
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<QByteArray>("ifRange"); // what the resume names; empty: it starts over
        const QByteArray date = "Mon, 14 Dec 2026 03:00:00 GMT";
        // A strong ETag is sent as If-Range. Without one, or with only a weak ETag, Last-Modified
        // is sent instead. A weak ETag alone or no validator at all means no resume.
        QTest::newRow("strong ETag") << QByteArray("\"v1\"") << date << QByteArray("\"v1\"");
        QTest::newRow("Last-Modified") << QByteArray() << date << date;
        QTest::newRow("weak ETag, Last-Modified") << QByteArray("W/\"v1\"") << date << date;
        QTest::newRow("weak ETag only") << QByteArray("W/\"v1\"") << QByteArray() << QByteArray();
        QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray();
    }

    void resumesOnlyWithAValidator()
    {
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        QFETCH(QByteArray, ifRange);
        // Designated initialisers set only the ETag and Last-Modified of the served file.
        m_peer->serveFile(FilePath, packageBytes(60 * 1024, 1), {.etag = etag, .lastModified = lastModified});
        m_peer->breakNextFileAnswer(FilePath, 20 * 1024, TestPeer::Response::Ending::Close);
        GameCell cell;
        cell.setCellData(game(Gameid));
        // Paused after 20 × 1024 = 20480 bytes.
        downloadUntil(cell, QStringLiteral("继续"));
        // Changed on the server, to the same length, with the same names.
        const QByteArray changed = packageBytes(60 * 1024, 2);
        // Served under the same path with the same length and the same validators, so only a
        // validator sent back could let the peer tell the versions apart.
        m_peer->serveFile(FilePath, changed, {.etag = etag, .lastModified = lastModified});
        cell.downloadTapped();
        QTRY_COMPARE(cell.download()->title(), QStringLiteral("打开"));
        const TestPeer::Request resumed = m_peer->fileRequests(FilePath).constLast();
        // If-Range names the expected validator, or is absent in the rows that start over.
        QCOMPARE(resumed.header("if-range"), ifRange);
        // The Range header is sent exactly when a validator is, starting at 20480.
        QCOMPARE(resumed.header("range"), ifRange.isEmpty() ? QByteArray() : QByteArray("bytes=20480-"));
        if (ifRange.isEmpty())
            QVERIFY(contentsOf(landed()) == changed); // never spliced
    }

    void partialFilesNeverRenameTheNextDownload_data()
    {
        QTest::addColumn<bool>("stale"); // a partial file of a run that ended before recording it
        QTest::newRow("first attempt refused before any header") << false;
        QTest::newRow("stale partial file") << true;
    }

    void partialFilesNeverRenameTheNextDownload()
    {
        QFETCH(bool, stale);
        ToastLog shown;
        const QByteArray bytes = packageBytes(30 * 1024);
        m_peer->serveFile(FilePath, bytes, "\"v1\"");
        GameCell cell;
        cell.setCellData(game(Gameid));
        // The stale row writes a 10 × 1024 ".part" directly, with no stored download that accounts
        // for it.
        if (stale) {
            QDir().mkpath(folder());
            QFile leftover(landed() + ".part");
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write(packageBytes(10 * 1024, 7));
        } else {
            // The first address points at a RefusingPort; isValid is checked before it is used.
            RefusingPort refusing;
            QVERIFY(refusing.isValid());
            m_peer->respond(QStringLiteral("downloadgame"),
                            TestPeer::Response::ok(refusing.url().toString() + QString::fromLatin1(FilePath)));
            cell.downloadTapped();
            // The start fails before any answer arrives, which is told as "网络中断，下载未能开始".
            QTRY_COMPARE(shown.texts, QStringList{QStringLiteral("网络中断，下载未能开始")});
            // The failed start leaves neither a file nor a stored row.
            QCOMPARE(filesUnder(folder()), QStringList());
            DBHelper database;
            QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
        }
        // The real download then runs to the end from an address answered normally.
        downloadUntil(cell, QStringLiteral("打开"));
        QCOMPARE(filesUnder(folder()), QStringList{QStringLiteral("1007.apk")});
        QVERIFY(contentsOf(landed()) == bytes);
        // No Range is sent, so the leftover or failed start is not taken as the start of this
        // file.
        QCOMPARE(m_peer->fileRequests(FilePath).constLast().header("range"), QByteArray());
    }

    void refusesWhatTheDiskCannotHold_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<qint64>("declared");
        QTest::newRow("small filesystem") << true << qint64(-1);
        // 1 << 50 = 1125899906842624 bytes, declared for a body that is only 600 × 1024.
        QTest::newRow("larger than any disk") << false << (qint64(1) << 50);
    }

    void refusesWhatTheDiskCannotHold()
    {
        QFETCH(bool, tmpfs);
        QFETCH(qint64, declared);
        QTemporaryDir smallDir;
        const QString small = smallDir.path();
        if (tmpfs) {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", qPrintable(small), "tmpfs", 0, "size=128k") != 0)
                QSKIP("no right to mount a small filesystem here; the declared length larger than any disk stands in");
        }
        // The guard unmounts at every exit, including early returns when a QCOMPARE or
        // QTRY_COMPARE fails.
        const auto unmount = qScopeGuard([&] {
            if (tmpfs)
                umount(qPrintable(small));
        });
        AppContext::Options options;
        options.downloadFolder = small;
        // A new environment downloading into the small folder.
        startEnvironment(std::move(options));
        ToastLog shown;
        m_peer->serveFile(FilePath, packageBytes(600 * 1024), {.etag = "\"v1\"", .declaredLength = declared});
        GameCell cell;
        cell.setCellData(game(Gameid));
        // The download is refused before it starts, so the title stays "下载".
        downloadUntil(cell, QStringLiteral("下载"));
        QTRY_COMPARE(shown.texts.size(), 1);
        // 600 × 1024 is shown as "600.0 kB" and 2^50 as "1.0 PB", so sizes are divided by powers
        // of 1024.
        const QString needed = tmpfs ? QStringLiteral("600.0 kB") : QStringLiteral("1.0 PB");
        // Any remaining figure is accepted: digits, at most one decimal, and an optional unit
        // prefix before B.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^存储空间不足：需要 %1，只剩 \\d+(\\.\\d)? [kMGT]?B，未下载$").arg(needed))
                     .match(shown.texts.constFirst())
                     .hasMatch(),
                 qPrintable(shown.texts.constFirst()));
        // Nothing is written and no row is stored for a refused download.
        QCOMPARE(filesUnder(small), QStringList());
        DBHelper database;
        QCOMPARE(DownloadTable(database).getDownloads(), QList<StoredDownload>());
    }

    void rowShowsTheProgressAsARingAndAPercentage()
    {
        m_peer->serveFile(FilePath, packageBytes(1000), "\"v1\"");
        // Stalls after 400 of 1000 bytes, so the ring stays at 40%.
        m_peer->breakNextFileAnswer(FilePath, 400, TestPeer::Response::Ending::Stall);
        QmlScene scene(&m_engine);
        QVERIFY(scene.load("import QtQuick\nimport Ovenda.Catalogue\nGameRow {}"));
        scene.root()->setProperty("record", QVariant::fromValue(game(Gameid)));
        QQuickItem *button = scene.find(QStringLiteral("downloadButton"));
        // With no download running the ring is hidden.
        QVERIFY(!scene.findUnder(button, QStringLiteral("ring"))->isVisible());
        answerWithTheFile();
        scene.click(button);
        QTRY_COMPARE(button->property("title").toString(), QStringLiteral("40%"));
        QVERIFY(scene.findUnder(button, QStringLiteral("ring"))->isVisible());

        // The ring covers the first 40 % of the circle from twelve o'clock, clockwise.
        const QPointF centre = button->mapToScene(QPointF(25, 25));
        // Point on a circle of radius 22.5 around the button's centre. Share 0 gives angle -π/2,
        // which is twelve o'clock; as y grows downward the angle turns clockwise, so share 0.25
        // lands at three o'clock.
        const auto at = [&](qreal share) {
            const qreal angle = -M_PI / 2 + 2 * M_PI * share;
            return centre + QPointF(std::cos(angle), std::sin(angle)) * 22.5;
        };
        const QColor brand(0xf9, 0x69, 0x69);
        // Colours count as near when the sum of their red, green and blue differences is below 60.
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60;
        };
        QImage shot;
        // The comma operator grabs a new image on each retry and then tests it, so the loop waits
        // until the ring has been painted.
        QTRY_VERIFY((shot = scene.grab(), near(shot.pixelColor(at(0.2).toPoint()), brand)));
        // Shares 0.2 and 0.35 lie inside the 40% arc and must have the brand colour; shares 0.6
        // and 0.9 lie outside and must be white.
        QVERIFY(near(shot.pixelColor(at(0.35).toPoint()), brand));
        QVERIFY(near(shot.pixelColor(at(0.6).toPoint()), Qt::white));
        QVERIFY(near(shot.pixelColor(at(0.9).toPoint()), Qt::white));

        // Paused at "继续", the ring stays visible and keeps showing the progress reached.
        scene.click(button); // pauses
        QCOMPARE(button->property("title").toString(), QStringLiteral("继续"));
        QVERIFY(scene.findUnder(button, QStringLiteral("ring"))->isVisible());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(DownloadsTest)
#include "tst_downloads.moc"
