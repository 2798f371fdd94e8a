// One running app per user and data directory: a later start finds the first, asks it to
// raise its window and learns that it did; other data directories and a lock left by a
// process that died do not stand in the way.
#include "app/platform/SingleInstance.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

class SingleInstanceTest : public QObject
{
    Q_OBJECT

    // Asks from another thread, as a second process would, while this one's loop answers.
    static QFuture<bool> askFromElsewhere(const QString &dataDirectory, int timeoutMs)
    {
        return QtConcurrent::run([dataDirectory, timeoutMs] {
            SingleInstance later(dataDirectory);
            return later.askRunningToRaise(timeoutMs);
        });
    }

private Q_SLOTS:
    void aLaterStartRaisesTheRunningOne()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data/ovenda"));
        SingleInstance running(data);
        QVERIFY(running.claim());
        QVERIFY2(running.errorString().isEmpty(), qPrintable(running.errorString()));
        QVERIFY(!SingleInstance(data).claim());

        QSignalSpy raised(&running, &SingleInstance::raiseRequested);
        const QFuture<bool> answered = askFromElsewhere(data, 30000);
        QTRY_COMPARE(raised.size(), 1);
        QTRY_VERIFY(answered.isFinished());
        QVERIFY(answered.result());
    }

    void otherDataDirectoriesRunSideBySide()
    {
        QTemporaryDir home;
        SingleInstance first(home.filePath(QStringLiteral("a")));
        SingleInstance second(home.filePath(QStringLiteral("b")));
        QVERIFY(first.claim());
        QVERIFY(second.claim());
        QVERIFY(first.socketName() != second.socketName());
        QSignalSpy firstRaised(&first, &SingleInstance::raiseRequested);
        QSignalSpy secondRaised(&second, &SingleInstance::raiseRequested);
        const QFuture<bool> answered = askFromElsewhere(home.filePath(QStringLiteral("b")), 30000);
        QTRY_VERIFY(answered.isFinished());
        QVERIFY(answered.result());
        QCOMPARE(secondRaised.size(), 1);
        QCOMPARE(firstRaised.size(), 0);
    }

    void theDataDirectoryIsFreeOnceTheRunningOneEnds()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("ovenda"));
        {
            SingleInstance running(data);
            QVERIFY(running.claim());
        }
        // Nothing is left behind, so an older build, which takes a lock file it finds as held,
        // can start on this directory too.
        QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("ovenda.lock"))));
        SingleInstance next(data);
        QVERIFY(next.claim());
        QVERIFY2(next.errorString().isEmpty(), qPrintable(next.errorString()));
    }

    // Another process holding the lock keeps the directory until it dies, even by SIGKILL.
    void aLockHeldByAnotherProcessLastsUntilItDies()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("ovenda"));
        QVERIFY(QDir().mkpath(data));
        QProcess holder;
        // The shell takes the lock on its own descriptor and becomes the sleep that holds it.
        holder.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("exec 9>\"$1\" && flock --nonblock 9 && echo held && exec sleep 600"),
                      QStringLiteral("sh"), QDir(data).filePath(QStringLiteral("ovenda.lock"))});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead());
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));
        QVERIFY(!SingleInstance(data).claim());

        holder.kill();
        QVERIFY(holder.waitForFinished());
        SingleInstance running(data);
        QVERIFY(running.claim());
        QVERIFY2(running.errorString().isEmpty(), qPrintable(running.errorString()));
    }

    void aLockLeftByAProcessThatDiedIsTakenOver()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("ovenda"));
        QVERIFY(QDir().mkpath(data));
        // A lock file naming a process that has ended, as a crash of an older build leaves it.
        QProcess ended;
        ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
        QVERIFY(ended.waitForFinished());
        const QByteArray deadPid = ended.readAllStandardOutput().trimmed();
        QVERIFY(deadPid.toLongLong() > 0);
        QFile lock(QDir(data).filePath(QStringLiteral("ovenda.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(deadPid + "\novenda\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        SingleInstance running(data);
        QVERIFY(running.claim());
    }

    // Builds before this lock read the file with QLockFile. It names this process, so they find
    // the directory held while it runs, and take the file as left by a crash once it is gone.
    void olderBuildsReadTheLockAsHeld()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("ovenda"));
        SingleInstance running(data);
        QVERIFY(running.claim());
        QVERIFY2(running.errorString().isEmpty(), qPrintable(running.errorString()));
        QLockFile older(QDir(data).filePath(QStringLiteral("ovenda.lock")));
        older.setStaleLockTime(0);
        QVERIFY(!older.tryLock());
        QCOMPARE(older.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host;
        QString program;
        QVERIFY(older.getLockInfo(&pid, &host, &program));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QCOMPARE(host, QSysInfo::machineHostName());
        QCOMPARE(program, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    void nobodyAnsweringIsSaid()
    {
        QTemporaryDir home;
        SingleInstance later(home.filePath(QStringLiteral("ovenda")));
        QVERIFY(!later.askRunningToRaise(300));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
