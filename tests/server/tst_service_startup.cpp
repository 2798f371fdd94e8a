// Starting the service: its command line, its settings, and what it does with its data directory.
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "service/ServerController.h"

#include <QJsonArray>
#include <QPasswordDigestor>
#include <QtTest>
#include <sys/stat.h>

using SC = ServerController;

// Most tests start the service through ServiceProcess, point TestEnvironment::useService at its
// address and make calls through ServerController, whose reply ServiceCall::run returns as a JSON
// object; the command-line checks instead run the binary directly through run and read its exit
// code and output.
class ServiceStartupTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;

    // What one run of the binary left; the default exit code -1 with empty output means it did not
    // end in time.
    struct Run
    {
        int exitCode = -1;
        QByteArray out, err;
    };

    static Run run(const QStringList &arguments)
    {
        QProcess process;
        // The binary is looked up in the folder named by OVENDA_BIN_DIR.
        process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + "/ovenda-service", arguments);
        // A run that does not end is killed and waited for once more before the default Run is
        // returned.
        if (!waitUntilEnded(process)) {
            process.kill();
            (void)waitUntilEnded(process);
            return {};
        }
        // The output channels are read only after the process has ended.
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Goes to whichever service useService last named, so callers point it at their instance
    // first.
    static QJsonObject login(const QString &user, const QString &password)
    {
        return ServiceCall::run(
            [=](SuccessBlock ok, FailureBlock fail) { SC::loginWithUsername(user, password, nullptr, ok, fail); });
    }

private Q_SLOTS:
    void badCommandLinesExplainThemselves_data()
    {
        // Each row pairs a bad argument list with a fragment that the error output must contain.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("port not a number") << QStringList{"--port", "abc"} << "--port wants a number";
        // 70000 is beyond the 65535 TCP ports, and gets the same message as abc.
        QTest::newRow("port too large") << QStringList{"--port", "70000"} << "--port wants a number";
        QTest::newRow("page size 0") << QStringList{"--page-size", "0"} << "--page-size wants a number";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
        QTest::newRow("stray argument") << QStringList{"extra"} << "unexpected argument";
        // The test puts --data and a folder first, so this trailing --data is the one left without
        // a value.
        QTest::newRow("missing value") << QStringList{"--data"} << "data";
        QTest::newRow("today not a date") << QStringList{"--today", "31.05.2024"} << "--today wants a date";
        QTest::newRow("idle timeout 0") << QStringList{"--idle-timeout", "0"} << "--idle-timeout wants a number";
        QTest::newRow("idle timeout not a number")
            << QStringList{"--idle-timeout", "soon"} << "--idle-timeout wants a number";
        QTest::newRow("request timeout 0")
            << QStringList{"--request-timeout", "0"} << "--request-timeout wants a number";
        QTest::newRow("negative connection cap")
            << QStringList{"--max-connections-per-address", "-1"} << "--max-connections-per-address wants a number";
        QTest::newRow("throttle minute 0")
            << QStringList{"--throttle-minute", "0"} << "--throttle-minute wants a number";
        QTest::newRow("session lifetime not a number")
            << QStringList{"--session-lifetime", "forever"} << "--session-lifetime wants a number";
        QTest::newRow("database of another kind")
            << QStringList{"--database", "mysql://u@h/db"} << "--database wants postgresql://";
        // The URL ends at the slash, so no database name follows the port.
        QTest::newRow("database without a name")
            << QStringList{"--database", "postgresql://u@localhost:5432/"} << "names no database";
        // Three slashes leave the host part empty.
        QTest::newRow("database without a host")
            << QStringList{"--database", "postgresql:///ovenda"} << "names no host";
        // The host parameter run is a relative path, which is refused as the folder of the
        // server's socket.
        QTest::newRow("socket directory not absolute")
            << QStringList{"--database", "postgresql://u@/ovenda?host=run"} << "directory of the server's socket";
        QTest::newRow("public address with a path")
            << QStringList{"--public-url", "http://games.example.com/box"} << "--public-url wants";
        QTest::newRow("public address of another scheme")
            << QStringList{"--public-url", "ftp://games.example.com"} << "--public-url wants";
        QTest::newRow("listen on a name") << QStringList{"--listen", "localhost"} << "--listen wants an IP address";
        QTest::newRow("log format unknown") << QStringList{"--log-format", "xml"} << "--log-format wants text or json";
        QTest::newRow("metrics token too short") << QStringList{"--metrics-token", "short"} << "--metrics-token wants";
        QTest::newRow("metrics token with spaces")
            << QStringList{"--metrics-token", "a token with spaces in it"} << "--metrics-token wants";
    }

    void badCommandLinesExplainThemselves()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        QTemporaryDir data;
        // Every run gets a temporary data folder, so the row's own argument is the one in
        // question.
        const Run result = run(QStringList{"--data", data.path()} + arguments);
        // A bad command line gives exit code 2, nothing on standard output, and its explanation on
        // standard error.
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains(says.toUtf8()), result.err.constData());
    }

    void aTakenPortIsReported()
    {
        ServiceProcess first;
        QVERIFY(first.start());
        QTemporaryDir data;
        // The port is the one the running instance already holds.
        const Run second = run({"--port", QString::number(first.url().port()), "--data", data.path()});
        // A port in use gives exit code 1, not the 2 of a bad command line, and leaves the first
        // instance running.
        QCOMPARE(second.exitCode, 1);
        QVERIFY(second.err.contains("cannot listen on 127.0.0.1"));
        QVERIFY(first.isRunning());
    }

    void settingsShapeTheReplies()
    {
        ServiceProcess service;
        // Each option shows in a reply: 1.3 as the announced version "v", --force-update as "f"
        // set to "1", and page size 4 as a four-entry game list.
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
        // The same data folder and database object back all three instances, so what the first
        // writes is what the later ones find.
        const auto database = std::make_shared<TestDatabase>();
        {
            ServiceProcess service(data.path(), database);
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
            ServiceProcess service(data.path(), database);
            QVERIFY(service.start());
            TestEnvironment::useService(service.url(), 30000);
            QCOMPARE(login("keeper", "Keep-Me-42").value("state").toString(), QString("ok"));
        }
        ServiceProcess service(data.path(), database);
        // After --reset the registered account is gone, while the demo account is present.
        QVERIFY(service.start({"--reset"}));
        TestEnvironment::useService(service.url(), 30000);
        QCOMPARE(login("keeper", "Keep-Me-42").value("msg").toString(), QString("用户名或密码错误"));
        QCOMPARE(login("demo", "demo1234").value("state").toString(), QString("ok"));
    }

    void aDatabaseOfTheEarlierLayoutIsBroughtUpToDate()
    {
        ServiceProcess service;
        // The earlier layout is written into the file before the service first opens it.
        if (service.usesPostgres())
            QSKIP("the earlier layout only ever lived in SQLite files");
        // The file as the service wrote it before its schema had a version: a user with a
        // session and a claimed gift code, and no catalogue yet.
        const QStringList earlier{
            "CREATE TABLE gift_codes (cardid TEXT NOT NULL, code TEXT NOT NULL, uid INTEGER, claimed_at INTEGER)",
            "CREATE UNIQUE INDEX one_code_per_user ON gift_codes (cardid, uid)",
            "CREATE TABLE users (uid INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, salt BLOB NOT NULL,"
            " hash BLOB NOT NULL, mob TEXT NOT NULL DEFAULT '', tgid TEXT NOT NULL, created_at INTEGER NOT NULL)",
            "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, uid INTEGER NOT NULL, created_at INTEGER NOT NULL)",
            "CREATE TABLE verification_codes (purpose TEXT NOT NULL, target TEXT NOT NULL, code_hash TEXT NOT NULL,"
            " expires_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (purpose, target))",
        };
        // execute runs before start, so these tables and rows exist when the service first opens
        // the database.
        for (const QString &statement : earlier)
            QVERIFY(service.execute(statement));
        const QByteArray salt(16, 's');
        // PBKDF2 with SHA-256, 100000 rounds, a 16-byte salt and a 32-byte key; the logins below
        // succeed only if the service checks these old hashes the same way.
        const QByteArray hash
            = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "Old-Pass-1", salt, 100000, 32);
        // The session row stores this token's SHA-256 in hex, while getMyGiftList later sends the
        // token itself.
        const QString token = "00112233445566778899aabbccddeeff";
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(service.execute("INSERT INTO users VALUES (1, 'veteran', ?, ?, '', '8999', ?)", {salt, hash, now}));
        // Names told apart only by case, as the earlier layout let in.
        QVERIFY(service.execute("INSERT INTO users VALUES (2, 'Veteran', ?, ?, '', '8999', ?)", {salt, hash, now}));
        QVERIFY(service.execute(
            "INSERT INTO sessions VALUES (?, 1, ?)",
            {QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex()), now}));
        // claimed_at is written in milliseconds, now times 1000.
        QVERIFY(service.execute("INSERT INTO gift_codes VALUES ('5001', 'KEPT-FROM-BEFORE', 1, ?)", {now * 1000}));
        QVERIFY(service.execute("INSERT INTO verification_codes VALUES ('bind', '13912345678', 'x', ?, 0)", {now}));

        QVERIFY2(service.start(), qPrintable(service.log()));
        // Starting brings the file to schema version 4, and the log names the earlier case-only
        // duplicate rather than refusing to start.
        QCOMPARE(service.queryValue("SELECT MAX(version) FROM schema_version").toInt(), 4);
        QVERIFY2(service.log().contains("no new name may look like it: Veteran (looks like veteran)"),
                 qPrintable(service.log()));
        TestEnvironment::useService(service.url(), 30000);
        // The session from before still works, and so does the password; the claimed code is still theirs.
        const QJsonArray mine = ServiceCall::run([&](SuccessBlock ok, FailureBlock fail) {
                                    SC::getMyGiftList("2", "veteran", token, nullptr, ok, fail);
                                })
                                    .value("data")
                                    .toArray();
        // The code claimed under the old layout is still listed for user 1 through the old session
        // token.
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.at(0)["card"].toString(), QString("KEPT-FROM-BEFORE"));
        QCOMPARE(mine.at(0)["cardid"].toString(), QString("5001"));
        QCOMPARE(login("veteran", "Old-Pass-1").value("state").toString(), QString("ok"));
        // Both case variants keep their own login, while a third variant below is refused as
        // taken.
        QCOMPARE(login("Veteran", "Old-Pass-1").value("state").toString(), QString("ok"));
        const QJsonObject lookAlike = ServiceCall::run([&](SuccessBlock ok, FailureBlock fail) {
            SC::regWithUsername("VETERAN", "New-Pass-1", "New-Pass-1", nullptr, ok, fail);
        });
        QCOMPARE(lookAlike.value("msg").toString(), QString("该用户名已被注册"));
        QCOMPARE(login("demo", "demo1234").value("state").toString(), QString("ok")); // seeded on top
    }

    void aNewerSchemaIsRefused()
    {
        QTemporaryDir data;
        ServiceProcess first(data.path());
        QVERIFY2(first.start(), qPrintable(first.log()));
        // The first instance is stopped with exit code 0 before the version is changed under it.
        QCOMPARE(first.terminate(), 0);
        // As a later release would leave it.
        QVERIFY(first.execute("UPDATE schema_version SET version = 99"));
        ServiceProcess second(data.path(), first.database());
        // The second instance refuses to start, exits with code 1, and its log names both
        // versions.
        QVERIFY(!second.start());
        QCOMPARE(second.terminate(), 1);
        QVERIFY2(second.log().contains("has schema version 99, newer than the 4 this ovenda-service knows"),
                 qPrintable(second.log()));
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
        // The folder does not exist yet unless the row creates it below.
        const QString folder = parent.filePath("service-data");
        if (existedBefore) {
            QVERIFY(QDir().mkpath(folder + "/pictures"));
            QFile old(folder + "/pictures/left-over.png");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.close();
            // Mode 0644 for the leftover file and 0755 for the folder, both readable by others,
            // for the service to tighten.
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
            // Keeps the permission, setuid, setgid and sticky bits; a failed stat gives -1, which
            // matches no expected mode.
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
        };
        // The folder and every entry under it, hidden ones and the leftover included, must be 0700
        // for folders and 0600 for files.
        QCOMPARE(mode(folder), 0700);
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        int files = 0;
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            QCOMPARE(mode(entry.filePath()), entry.isDir() ? 0700 : 0600);
            files += entry.isFile() ? 1 : 0;
        }
        if (!service.usesPostgres())
            QVERIFY(QFile::exists(folder + "/catalogue.db"));
        QVERIFY(files > 2); // the database and pictures, or pictures alone
    }

    void aBrokenCatalogueLeavesNothingHalfLoaded()
    {
        QTemporaryDir content;
        QDir(content.path()).mkpath("data");
        QFile catalogue(content.path() + "/data/catalogue.json");
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        // The game entry lacks the gameid field, which the error output must name.
        catalogue.write(R"({"genres": [{"genre_id": "1", "genre_name": "x"}], "games": [{"id": 1}]})");
        catalogue.close();
        QTemporaryDir data;
        const auto database = std::make_shared<TestDatabase>();
        // The database's own arguments are added by hand, as ServiceProcess is not used for this
        // run.
        const Run broken = run(QStringList{"--port", "0", "--data", data.path(), "--content", content.path()}
                               + database->arguments());
        // The broken catalogue stops the service with exit code 1.
        QCOMPARE(broken.exitCode, 1);
        QVERIFY2(broken.err.contains("games[0] has no \"gameid\""), broken.err.constData());
        // The next start with the real content seeds from scratch.
        ServiceProcess service(data.path(), database);
        // Started without --content on the same data, the instance shows all 10 genres, so the
        // broken try left nothing that blocks seeding.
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
