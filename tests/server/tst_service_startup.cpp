// Starting the service: its command line, its settings, and what it does with its data directory.
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "service/ServerController.h"

#include <QJsonArray>
#include <QtTest>
#include <sys/stat.h>

using SC = ServerController;

class ServiceStartupTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;

    struct Run
    {
        int exitCode = -1;
        QByteArray out, err;
    };

    static Run run(const QStringList &arguments)
    {
        QProcess process;
        process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + "/ovenda-service", arguments);
        if (!waitUntilEnded(process)) {
            process.kill();
            (void)waitUntilEnded(process);
            return {};
        }
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    static QJsonObject login(const QString &user, const QString &password)
    {
        return ServiceCall::run(
            [=](SuccessBlock ok, FailureBlock fail) { SC::loginWithUsername(user, password, nullptr, ok, fail); });
    }

private Q_SLOTS:
    void badCommandLinesExplainThemselves_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("port not a number") << QStringList{"--port", "abc"} << "--port wants a number";
        QTest::newRow("port too large") << QStringList{"--port", "70000"} << "--port wants a number";
        QTest::newRow("page size 0") << QStringList{"--page-size", "0"} << "--page-size wants a number";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
        QTest::newRow("stray argument") << QStringList{"extra"} << "unexpected argument";
        QTest::newRow("missing value") << QStringList{"--data"} << "data";
        QTest::newRow("today not a date") << QStringList{"--today", "31.05.2024"} << "--today wants a date";
        QTest::newRow("idle timeout 0") << QStringList{"--idle-timeout", "0"} << "--idle-timeout wants a number";
        QTest::newRow("idle timeout not a number")
            << QStringList{"--idle-timeout", "soon"} << "--idle-timeout wants a number";
    }

    void badCommandLinesExplainThemselves()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        QTemporaryDir data;
        const Run result = run(QStringList{"--data", data.path()} + arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains(says.toUtf8()), result.err.constData());
    }

    void aTakenPortIsReported()
    {
        ServiceProcess first;
        QVERIFY(first.start());
        QTemporaryDir data;
        const Run second = run({"--port", QString::number(first.url().port()), "--data", data.path()});
        QCOMPARE(second.exitCode, 1);
        QVERIFY(second.err.contains("cannot listen on 127.0.0.1"));
        QVERIFY(first.isRunning());
    }

    void settingsShapeTheReplies()
    {
        ServiceProcess service;
        QVERIFY(service.start({"--announce-version", "1.3", "--force-update", "--page-size", "4"}));
        TestEnvironment::useService(service.url(), 30000);
        const QJsonObject version
            = ServiceCall::run([](SuccessBlock ok, FailureBlock fail) { SC::getVersion(nullptr, ok, fail); });
        QCOMPARE(version.value("data").toObject().value("v").toString(), QString("1.3"));
        QCOMPARE(version.value("data").toObject().value("f").toString(), QString("1"));
        const QJsonObject games = ServiceCall::run(
            [](SuccessBlock ok, FailureBlock fail) { SC::getGameList("", "", "2", "", 1, "2", 1, nullptr, ok, fail); });
        QCOMPARE(games.value("data").toArray().size(), 4);
    }

    void dataSurvivesARestartButNotAReset()
    {
        QTemporaryDir data;
        {
            ServiceProcess service(data.path());
            QVERIFY(service.start());
            TestEnvironment::useService(service.url(), 30000);
            QCOMPARE(ServiceCall::run([](SuccessBlock ok, FailureBlock fail) {
                         SC::regWithUsername("keeper", "Keep-Me-42", "Keep-Me-42", nullptr, ok, fail);
                     })
                         .value("state")
                         .toString(),
                     QString("ok"));
        }
        {
            ServiceProcess service(data.path());
            QVERIFY(service.start());
            TestEnvironment::useService(service.url(), 30000);
            QCOMPARE(login("keeper", "Keep-Me-42").value("state").toString(), QString("ok"));
        }
        ServiceProcess service(data.path());
        QVERIFY(service.start({"--reset"}));
        TestEnvironment::useService(service.url(), 30000);
        QCOMPARE(login("keeper", "Keep-Me-42").value("msg").toString(), QString("用户名或密码错误"));
        QCOMPARE(login("demo", "demo1234").value("state").toString(), QString("ok"));
    }

    void theDataFolderIsPrivate_data()
    {
        QTest::addColumn<bool>("existedBefore");
        QTest::newRow("fresh folder") << false;
        QTest::newRow("folder left open by an older run") << true;
    }

    void theDataFolderIsPrivate()
    {
        QFETCH(bool, existedBefore);
        QTemporaryDir parent;
        const QString folder = parent.filePath("service-data");
        if (existedBefore) {
            QVERIFY(QDir().mkpath(folder + "/pictures"));
            QFile old(folder + "/pictures/left-over.png");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.close();
            const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
            QVERIFY(QFile::setPermissions(old.fileName(), open));
            QVERIFY(QFile::setPermissions(folder, open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        }
        ServiceProcess service(folder);
        QVERIFY2(service.start(), qPrintable(service.log()));
        // A registration writes to the database while the service runs.
        TestEnvironment::useService(service.url(), 30000);
        QCOMPARE(ServiceCall::run([](SuccessBlock ok, FailureBlock fail) {
                     SC::regWithUsername("private", "Private-77", "Private-77", nullptr, ok, fail);
                 })
                     .value("state")
                     .toString(),
                 QString("ok"));
        // Modes are read with stat(): root reads everything, so access checks would not tell.
        auto mode = [](const QString &path) {
            struct stat info = {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
        };
        QCOMPARE(mode(folder), 0700);
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        int files = 0;
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            QCOMPARE(mode(entry.filePath()), entry.isDir() ? 0700 : 0600);
            files += entry.isFile() ? 1 : 0;
        }
        QVERIFY(QFile::exists(folder + "/catalogue.db"));
        QVERIFY(files > 2); // the database and pictures
    }

    void aBrokenCatalogueLeavesNothingHalfLoaded()
    {
        QTemporaryDir content;
        QDir(content.path()).mkpath("data");
        QFile catalogue(content.path() + "/data/catalogue.json");
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(R"({"genres": [{"genre_id": "1", "genre_name": "x"}], "games": [{"id": 1}]})");
        catalogue.close();
        QTemporaryDir data;
        const Run broken = run({"--port", "0", "--data", data.path(), "--content", content.path()});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY2(broken.err.contains("games[0] has no \"gameid\""), broken.err.constData());
        // The next start with the real content seeds from scratch.
        ServiceProcess service(data.path());
        QVERIFY(service.start());
        TestEnvironment::useService(service.url(), 30000);
        QCOMPARE(
            ServiceCall::run([](SuccessBlock ok, FailureBlock fail) { SC::getGenretypeList("2", nullptr, ok, fail); })
                .value("data")
                .toArray()
                .size(),
            10);
    }
};

QTEST_GUILESS_MAIN(ServiceStartupTest)
#include "tst_service_startup.moc"
