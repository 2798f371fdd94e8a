// ovenda-admin's gift codes, opening schedule, users and audit trail, seen through a running
// service with the client's own operations; its command line and its refusals; and two
// instances on one database that both answer each change at once.
#include "AdminTool.h"
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "service/ServerController.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

using SC = ServerController;

// Most slots start their own service. The data-driven refusal test shares m_bench.untouched(), and
// the help and reachability tests run the tool with runBare and no service.
class ServiceAdminOperationsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    AdminWorkbench m_bench;

    QNetworkAccessManager m_manager;

    // Reads "state", which is "ok" or "error" in the replies checked here.
    static QString state(const QJsonObject &reply) { return reply.value("state").toString(); }

    // Logs in through the client operation and returns the whole reply, so callers can read
    // "state", "msg" or the token.
    static QJsonObject login(const QString &name, const QString &password)
    {
        return ServiceCall::run(
            [&](SuccessBlock ok, FailureBlock fail) { SC::loginWithUsername(name, password, nullptr, ok, fail); });
    }

    // The catalogue, the audit trail, the users and the files of pictures and packages: what a
    // refused command must leave as it was. (A database dump is no measure: pg_dump writes a
    // random key into every one.)
    static QString everythingKept(const ServiceProcess &service)
    {
        // Export, audit and user list give the database's content as text.
        const AdminTool admin(service);
        QString kept = admin.run({"export"}).out + admin.run({"audit"}).out + admin.run({"user", "list"}).out;
        QDirIterator files(service.dataDir(), QDir::Files, QDirIterator::Subdirectories);
        QStringList names;
        while (files.hasNext()) {
            files.next();
            // The database files are left out: their content is measured through the three
            // commands above. Every other file under the data directory counts by path and size.
            if (!files.fileName().startsWith("catalogue.db"))
                names << files.filePath() + " " + QString::number(files.fileInfo().size());
        }
        // Sorted because QDirIterator gives no fixed order.
        names.sort();
        return kept + names.join('\n');
    }

    // Returns the one-line "codes stats" report of a pack. The lambda lets QVERIFY2 return from a
    // void function, as in the catalogue test.
    static QString stats(const AdminTool &admin, const QString &pack)
    {
        const AdminResult result = admin.run({"codes", "stats", pack});
        [&] { QVERIFY2(result.exitCode == 0, qPrintable(result.err)); }();
        return result.out.trimmed();
    }

private Q_SLOTS:
    void issuedCodesAreClaimedAndCounted()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        // The sample's pack 5001 starts with 5 codes issued and 5 left.
        QCOMPARE(stats(admin, "5001"), QString("gift pack 5001 (新手礼包): issued 5, left 5"));
        QByteArray codes;
        // Builds 100 codes, BATCH-1 to BATCH-100, which lifts issued and left from 5 to 105.
        for (int i = 1; i <= 100; ++i)
            codes += "BATCH-" + QByteArray::number(i) + "\n";
        const AdminResult added = admin.run({"codes", "add", "5001", m_bench.write("codes.txt", codes)});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        QCOMPARE(stats(admin, "5001"), QString("gift pack 5001 (新手礼包): issued 105, left 105"));

        const QJsonObject user = login("demo", "demo1234").value("data").toObject();
        const QJsonObject claimed = ServiceCall::run([&](SuccessBlock ok, FailureBlock fail) {
            // A logged-in user claims one code of pack 5001 for game 1001.
            SC::getGift("2", "demo", user.value("token").toString(), "5001", "1001", nullptr, ok, fail);
        });
        QCOMPARE(state(claimed), QString("ok"));
        // A claim lowers "left" by one and leaves "issued" as it was.
        QCOMPARE(stats(admin, "5001"), QString("gift pack 5001 (新手礼包): issued 105, left 104"));
    }

    // Each row is a codes file aimed at a pack, with text the error must contain.
    void codesGivenTwiceAreRefusedWhole_data()
    {
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QString>("why");
        QTest::newRow("twice in the file")
            << "5001" << QByteArray("ONE-1\nTWO-2\n\nONE-1\n") << ":4: code ONE-1 is on line 1 already";
        // NEW-9 comes before the bad code. The count check below proves it was not kept.
        QTest::newRow("issued in this pack") << "5001" << QByteArray("NEW-9\nH634-Z8QW-C327\n")
                                             << "code H634-Z8QW-C327 is already issued, in gift pack 5001";
        // A code issued in pack 5001 cannot be added to pack 5002 either.
        QTest::newRow("issued in another pack")
            << "5002" << QByteArray("H634-Z8QW-C327\n") << "code H634-Z8QW-C327 is already issued, in gift pack 5001";
        QTest::newRow("a space in a code") << "5001" << QByteArray("NEW-9\nBAD CODE\n") << ":2: a code is 1 to 64";
        // A file of blank lines only holds no codes.
        QTest::newRow("no codes") << "5001" << QByteArray("\n\n") << "holds no codes";
        QTest::newRow("no such pack") << "9999" << QByteArray("NEW-9\n") << "there is no gift pack 9999";
    }

    // Every refused file exits with 2 and adds no code at all, not even the good ones before the
    // bad.
    void codesGivenTwiceAreRefusedWhole()
    {
        QFETCH(QString, pack);
        QFETCH(QByteArray, codes);
        QFETCH(QString, why);
        // One service is shared by all rows, which works only because each refusal leaves it
        // unchanged.
        ServiceProcess &service = m_bench.untouched();
        QVERIFY2(service.isRunning(), qPrintable(service.log()));
        const AdminTool admin(service);
        const AdminResult result = admin.run({"codes", "add", pack, m_bench.write("codes.txt", codes)});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(why), qPrintable(result.err));
        // Pack 5001 stays at 5 and 5, even for rows aimed at another pack.
        QCOMPARE(stats(admin, "5001"), QString("gift pack 5001 (新手礼包): issued 5, left 5"));
        // The count is taken from the database directly, so no code slips in that stats would not
        // show.
        QCOMPARE(service.queryValue("SELECT COUNT(*) FROM gift_codes WHERE code = 'NEW-9'").toInt(), 0);
    }

    void anOpeningShowsInTheScheduleUntilRemoved()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        // Gives tomorrow's openings as "gameid/serverid" strings.
        const auto tomorrow = [] {
            QStringList servers;
            const QJsonArray list = ServiceCall::run([](SuccessBlock ok, FailureBlock fail) {
                                        SC::getOpenServerList(2, 2, nullptr, ok, fail);
                                    })
                                        .value("data")
                                        .toArray();
            for (const QJsonValue &opening : list)
                servers << opening["gameid"].toString() + "/" + opening["serverid"].toString();
            return servers;
        };
        QVERIFY(!tomorrow().contains("1001/S-999"));
        const AdminResult added
            = admin.run({"opening", "add", "1001", "--day", "tomorrow", "--time", "23:59", "--server", "S-999"});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        QVERIFY(tomorrow().contains("1001/S-999"));
        // The add report ends with the new opening's id.
        const QString id = added.out.trimmed().section(' ', -1);
        // opening list prints id, day, time, server and gameid, separated by tabs.
        QVERIFY2(admin.run({"opening", "list"}).out.contains(id + "\ttomorrow\t23:59\tS-999\t1001"), qPrintable(id));
        QCOMPARE(admin.run({"opening", "remove", id}).exitCode, 0);
        QVERIFY(!tomorrow().contains("1001/S-999"));
        // Removing the same id a second time is refused with 2.
        QCOMPARE(admin.run({"opening", "remove", id}).exitCode, 2);
    }

    // A lock refuses new logins and ends the session that was already open. An unlock restores
    // login.
    void aLockedUserCannotLogIn()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        // A token is taken before the lock, so it can be tried after the lock.
        const QString token = login("demo", "demo1234").value("data").toObject().value("token").toString();
        QVERIFY(!token.isEmpty());
        QCOMPARE(admin.run({"user", "lock", "demo"}).exitCode, 0);
        // The "dem" argument to user list still lists demo; its row shows the mobile and "locked".
        QVERIFY2(admin.run({"user", "list", "dem"}).out.contains("demo\t13800138000\tlocked"),
                 qPrintable(admin.run({"user", "list"}).out));
        const QJsonObject refused = login("demo", "demo1234");
        QCOMPARE(state(refused), QString("error"));
        QCOMPARE(refused.value("msg").toString(), QString("该账号已被停用，请联系客服"));
        // The session it had is over too.
        const QJsonObject mine = ServiceCall::run(
            [&](SuccessBlock ok, FailureBlock fail) { SC::getMyGiftList("2", "demo", token, nullptr, ok, fail); });
        // The token taken before the lock no longer works.
        QCOMPARE(state(mine), QString("error"));
        QCOMPARE(admin.run({"user", "unlock", "demo"}).exitCode, 0);
        QCOMPARE(state(login("demo", "demo1234")), QString("ok"));
    }

    // reset-password prints a new password on one line; the old one stops working.
    void aResetPasswordIsPrintedOnceAndWorks()
    {
        ServiceProcess service;
        AdminWorkbench::serve(service);
        const AdminTool admin(service);
        const AdminResult reset = admin.run({"user", "reset-password", "demo"});
        QVERIFY2(reset.exitCode == 0, qPrintable(reset.err));
        const QString password = reset.out.trimmed();
        // Exactly one line of output, holding only the password.
        QCOMPARE(reset.out.count('\n'), 1);
        QVERIFY(password.size() >= 12);
        QCOMPARE(state(login("demo", "demo1234")), QString("error"));
        QCOMPARE(state(login("demo", password)), QString("ok"));
        // Kept nowhere in clear: not in the data, the audit trail or any log.
        QVERIFY(!service.storedData().contains(password.toUtf8()));
        const QString audit = admin.run({"audit"}).out;
        QVERIFY2(audit.contains("reset the password of user demo"), qPrintable(audit));
        // The audit trail records the reset but not the password.
        QVERIFY(!audit.contains(password));
        QVERIFY(!reset.err.contains(password));
        QVERIFY(service.logCaughtUp());
        QVERIFY(!service.log().contains(password));
    }

    // A plain start with no AdminWorkbench::serve beforehand, after which the audit trail holds
    // just the four changes below.
    void theAuditTrailTellsWhoDidWhat()
    {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.log()));
        const AdminTool admin(service);
        QCOMPARE(admin.run({"game", "hide", "1001"}).exitCode, 0);
        // --actor is accepted both before and after the command.
        QCOMPARE(admin.run({"--actor", "alice", "game", "show", "1001"}).exitCode, 0);
        QCOMPARE(admin.run({"user", "lock", "demo", "--actor", "bob"}).exitCode, 0);
        QCOMPARE(
            admin.run({"codes", "add", "5002", m_bench.write("codes.txt", "AUDIT-1\n"), "--actor", "bob"}).exitCode, 0);
        const QStringList lines = admin.run({"audit"}).out.split('\n', Qt::SkipEmptyParts);
        // Without --actor the entry is made in the name of the effective user's login.
        const QString me = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        const QStringList expected{me + "  hide game 1001 (星辰幻想)", "alice  show game 1001 (星辰幻想)",
                                   "bob  lock user demo", "bob  gift pack 5002: 1 code(s) added"};
        QCOMPARE(lines.size(), expected.size());
        // The stamp YYYY-MM-DDTHH:MM:SSZ is 20 characters; with its two spaces, the text proper
        // starts at index 22.
        static const QRegularExpression when("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ  ");
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(when.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
            QCOMPARE(lines.at(i).mid(22), expected.at(i));
        }
        // --last 1 gives only the newest entry, with its newline.
        QCOMPARE(admin.run({"audit", "--last", "1"}).out.mid(22), expected.last() + "\n");
    }

    // Each row is a command line to be refused, with text for the error line. TEXT, SLIVER and
    // PICTURE are replaced by real file paths in the test.
    void badCommandLinesAreRefusedWithExitCode2_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why");
        QTest::newRow("no command") << QStringList() << "name a command";
        QTest::newRow("unknown command") << QStringList{"game", "fly"} << R"(there is no command "game fly")";
        QTest::newRow("unknown option") << QStringList{"game", "list", "--colour"} << "Unknown option 'colour'";
        QTest::newRow("missing argument") << QStringList{"game", "hide"} << "usage: ovenda-admin game hide GAMEID";
        QTest::newRow("extra argument") << QStringList{"export", "a.json", "b.json"} << "usage: ovenda-admin export";
        QTest::newRow("add without a name")
            << QStringList{"game", "add", "new-1", "--type", "h5", "--genre", "1"} << "game add wants --name";
        QTest::newRow("gameid in capitals")
            << QStringList{"game", "add", "New", "--name", "N", "--type", "h5", "--genre", "1"}
            << R"("gameid" wants 1 to 32 lower-case letters)";
        QTest::newRow("no such type") << QStringList{"game",   "add",    "n",       "--name", "N",
                                                     "--type", "tablet", "--genre", "1"}
                                      << "--type wants mobile or h5";
        QTest::newRow("no such genre") << QStringList{"game",   "add", "n",       "--name", "N",
                                                      "--type", "h5",  "--genre", "歌剧"}
                                       << R"(there is no genre "歌剧")";
        QTest::newRow("no such game") << QStringList{"game", "set", "nope", "--name", "N"} << "there is no game nope";
        QTest::newRow("a text for an icon")
            << QStringList{"game", "set", "1001", "--icon", "TEXT"} << "neither a PNG nor a JPEG";
        // An image of 5000×8 pixels is a picture, but not one fit for an icon.
        QTest::newRow("a sliver for an icon")
            << QStringList{"game", "set", "1001", "--icon", "SLIVER"} << "is 5000×8 pixels";
        // Game 3001 is an H5 game, for which screenshots are refused.
        QTest::newRow("a screenshot of an H5 game")
            << QStringList{"game", "set", "3001", "--screenshot", "PICTURE"} << "for mobile games only";
        QTest::newRow("no package file") << QStringList{"game", "set", "1001", "--package", "/nonexistent/a.apk"}
                                         << "there is no package file";
        QTest::newRow("bad time") << QStringList{"opening", "add", "1001", "--time", "9:61", "--server", "s"}
                                  << "--time wants a time of day";
        QTest::newRow("bad day") << QStringList{"opening", "add",   "1001",     "--day", "monday",
                                                "--time",  "09:00", "--server", "s"}
                                 << "--day wants today or tomorrow";
        QTest::newRow("opening not a number") << QStringList{"opening", "remove", "x"} << "an opening's id is a number";
        QTest::newRow("no such user") << QStringList{"user", "lock", "nobody-here"} << "there is no user nobody-here";
        QTest::newRow("no such file") << QStringList{"import", "/nonexistent/c.json"}
                                      << "cannot read /nonexistent/c.json";
        // --last counts from 1, so 0 is refused.
        QTest::newRow("audit of none") << QStringList{"audit", "--last", "0"} << "--last wants a number from 1";
        QTest::newRow("empty actor") << QStringList{"audit", "--actor", " "} << "--actor wants a name";
        QTest::newRow("database not an address")
            << QStringList{"audit", "--database", "mysql://x"} << "--database wants postgresql://";
    }

    // Every bad command line exits with 2, prints nothing on standard output and leaves the whole
    // service as it was.
    void badCommandLinesAreRefusedWithExitCode2()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        ServiceProcess &service = m_bench.untouched();
        QVERIFY2(service.isRunning(), qPrintable(service.log()));
        // Three picture files the rows may name: a sliver, a good small picture and, below, a text
        // file saved as icon.png.
        QImage sliver(5000, 8, QImage::Format_RGB32);
        sliver.fill(Qt::red);
        QVERIFY(sliver.save(m_bench.path("sliver.png")));
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(m_bench.path("picture.png")));
        // The text file carries a .png name, so it must be refused for its content and not its
        // name.
        const QHash<QString, QString> files{{"TEXT", m_bench.write("icon.png", "not a picture at all")},
                                            {"SLIVER", m_bench.path("sliver.png")},
                                            {"PICTURE", m_bench.path("picture.png")}};
        // Swaps each placeholder word for its path; every other argument stays as written.
        for (QString &argument : arguments)
            argument = files.value(argument, argument);
        const QString before = everythingKept(service);
        const AdminResult result = AdminTool(service).run(arguments);
        QCOMPARE(result.exitCode, 2);
        // Qt may warn of its own first (a runtime directory missing when run as root).
        const QStringList lines = result.err.split('\n');
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&](const QString &line) { return line.startsWith("ovenda-admin: ") && line.contains(why); }),
            qPrintable(result.err));
        QCOMPARE(result.out, QString());
        // Files, catalogue, audit trail and users are all as before.
        QCOMPARE(everythingKept(service), before);
    }

    // The top-level help lists every command, and each command's own help names its usage and
    // --database.
    void everyCommandHasItsHelp()
    {
        const AdminResult program = AdminTool::runBare({"--help"});
        QCOMPARE(program.exitCode, 0);
        const QStringList commands{
            "import",       "export",    "audit",     "game add",    "game set",           "game hide",
            "game show",    "game list", "codes add", "codes stats", "opening add",        "opening remove",
            "opening list", "user list", "user lock", "user unlock", "user reset-password"};
        for (const QString &command : commands) {
            // Each command stands on its own line, indented by two spaces and followed by a space.
            QVERIFY2(program.out.contains("\n  " + command + " "), qPrintable(command));
            const AdminResult help = AdminTool::runBare(command.split(' ') + QStringList{"--help"});
            QCOMPARE(help.exitCode, 0);
            QVERIFY2(help.out.startsWith("Usage: ovenda-admin [options] " + command), qPrintable(help.out));
            QVERIFY2(help.out.contains("--database <URL>"), qPrintable(help.out));
        }
        // game add's help also lists --package.
        QVERIFY(AdminTool::runBare({"game", "add", "--help"}).out.contains("--package <FILE>"));
    }

    // A database that cannot be opened exits with 1, set apart from the 2 of a refused command.
    void aDatabaseThatCannotBeReachedIsExitCode1()
    {
        // --data names a folder that has no catalogue.db.
        const AdminResult noFolder = AdminTool::runBare({"--data", "/nonexistent/ovenda", "game", "list"});
        QCOMPARE(noFolder.exitCode, 1);
        QVERIFY2(noFolder.err.contains("there is no service database at /nonexistent/ovenda/catalogue.db"),
                 qPrintable(noFolder.err));
        // Nothing listens on port 1.
        const AdminResult noServer
            = AdminTool::runBare({"--database", "postgresql://nobody@127.0.0.1:1/none", "game", "list"});
        QCOMPARE(noServer.exitCode, 1);
        QVERIFY2(noServer.err.contains("cannot open the database postgresql://nobody@127.0.0.1:1/none"),
                 qPrintable(noServer.err));
    }

    // A change made through the tool must show at once on both instances that use one database.
    void everyInstanceAnswersAChangeAtOnce()
    {
        // Two SQLite instances share the file in one data directory; PostgreSQL ones only the database.
        ServiceProcess first;
        // For SQLite the second instance gets the first one's data directory. For PostgreSQL it
        // gets an empty one and shares only first.database().
        ServiceProcess second(first.usesPostgres() ? QString() : first.dataDir(), first.database());
        QVERIFY2(first.start(), qPrintable(first.log()));
        QVERIFY2(second.start(), qPrintable(second.log()));
        // Points the client operations at the given instance before each question.
        const auto name = [](const ServiceProcess &instance) {
            TestEnvironment::useService(instance.url(), 30000);
            return ServiceCall::run(
                       [](SuccessBlock ok, FailureBlock fail) { SC::getGameInfo("1", "", "2", nullptr, ok, fail); })
                .value("data")
                .toObject()
                .value("gamename")
                .toString();
        };
        // Fetches game 1001's package from the instance's /packages/ path.
        const auto package = [this](const ServiceProcess &instance) {
            return ServiceCall::fetch(m_manager, QUrl(instance.url().toString() + "/packages/1001.apk"))->readAll();
        };
        QCOMPARE(name(first), QString("星辰幻想"));
        QCOMPARE(name(second), QString("星辰幻想"));
        const QByteArray made = package(second); // the one drawn from the game id, now known to that instance
        // The package served before any was given is at least 2 MiB, 2097152 bytes.
        QVERIFY(made.size() >= 2 * 1024 * 1024);

        // The package is written where each instance's data directory has it.
        const QByteArray given(70000, 'p');
        // On SQLite one set is enough, since both instances read one data directory. On PostgreSQL
        // the set is run through each instance, so the package file lands in each data directory.
        for (ServiceProcess *instance : {&first, &second}) {
            const AdminTool admin(*instance);
            const AdminResult result = admin.run(
                {"game", "set", "1001", "--name", "星辰幻想2", "--package", m_bench.write("own.apk", given)});
            QVERIFY2(result.exitCode == 0, qPrintable(result.err));
            if (!first.usesPostgres())
                break;
        }
        // Both instances give the new name at once.
        QCOMPARE(name(first), QString("星辰幻想2"));
        QCOMPARE(name(second), QString("星辰幻想2"));
        // Each instance now serves the given 70000-byte package in place of the one it served
        // before.
        QCOMPARE(package(first), given);
        QCOMPARE(package(second), given);
    }
};

QTEST_GUILESS_MAIN(ServiceAdminOperationsTest)
#include "tst_service_admin_operations.moc"
