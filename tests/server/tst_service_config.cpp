// The service's configuration file: what a file sets, what the command line overrides, and
// how a bad file is reported, through the options parser and through the real program.
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "program/ServiceOptions.h"
#include "service/ServerController.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using SC = ServerController;

// Each slot writes a file with writeFile, then parses it with ServiceOptions or hands it to a
// started service. The expected results come only from a file's text, the command line and
// ServiceOptions::defaults().
class ServiceConfigTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Holds every configuration file the tests write, and one test's missing file and folder
    // paths.
    QTemporaryDir m_dir;

    // Numbers each file with ++m_files so no row overwrites another's, e.g. the first call gives
    // service-1.conf. A file that cannot be opened or fully written ends the run through qFatal
    // instead of letting a row parse a partial file.
    QString writeFile(const QByteArray &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("service-%1.conf").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Starts at 0, so the first file written is service-1.conf.
    int m_files = 0;

    // What a file can set, in one line to compare.
    static QString summary(const ServiceOptions &options)
    {
        // Puts every field a file can set on one line so a row compares with a single QCOMPARE.
        // forceUpdate prints as 0 or 1, and a date never set prints as nothing. The five-string
        // arg() fills %4 to %8 in one pass, so text inside a value is not read as another
        // placeholder.
        return QStringLiteral("port=%1 page=%2 force=%3 version=%4 today=%5 database=%6 data=%7 proxies=%8")
            .arg(options.port)
            .arg(options.pageSize)
            .arg(options.forceUpdate)
            .arg(options.version, options.today.toString(Qt::ISODate), options.database, options.dataDir,
                 options.trustedProxies.join(QLatin1Char(',')));
    }

private Q_SLOTS:
    void aFileSetsWhatTheCommandLineDoesNot_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("commandLine"); // after --config FILE
        QTest::addColumn<QString>("expected");
        const ServiceOptions defaults = ServiceOptions::defaults();
        // Port and data folder come from the defaults rather than being written out; page 10 and
        // version 1.0 are written out in the rows.
        const QString port = QString::number(defaults.port), data = defaults.dataDir;
        // Fields the file leaves alone (force, today, database, proxies) keep their defaults and
        // show as 0 or empty.
        QTest::newRow("values") << QByteArray(
            "port = 9001\npage-size = 4\nannounce-version = 1.3\ndata = /srv/ovenda\n")
                                << QStringList{}
                                << "port=9001 page=4 force=0 version=1.3 today= database= data=/srv/ovenda proxies=";
        // Comment lines, indented comments, blank or whitespace-only lines and trailing spaces or
        // CR are all skipped or trimmed, leaving port 9002.
        QTest::newRow("comments, blank lines, spaces and CRLF")
            << QByteArray("# the service\r\n\r\n   # indented comment\n  port=9002   \r\n\t\n") << QStringList{}
            << "port=9002 page=10 force=0 version=1.0 today= database= data=" + data + " proxies=";
        QTest::newRow("a switch as a bare key")
            << QByteArray("force-update\n") << QStringList{}
            << "port=" + port + " page=10 force=1 version=1.0 today= database= data=" + data + " proxies=";
        // A repeated key adds to the list in file order instead of replacing the earlier value.
        QTest::newRow("a repeated option")
            << QByteArray("trusted-proxy = 10.0.0.5\ntrusted-proxy = 10.1.0.0/16\n") << QStringList{}
            << "port=" + port + " page=10 force=0 version=1.0 today= database= data=" + data
                   + " proxies=10.0.0.5,10.1.0.0/16";
        // Only the first '=' separates key from value, so "host=/run/postgresql" stays in the
        // value.
        QTest::newRow("a value holding '='")
            << QByteArray("database = postgresql://ovenda@/ovenda?host=/run/postgresql\n") << QStringList{}
            << "port=" + port
                   + " page=10 force=0 version=1.0 today= database=postgresql://ovenda@/ovenda?host=/run/postgresql "
                     "data="
                   + data + " proxies=";
        // Command-line port 9003 replaces the file's 9001, and one --trusted-proxy replaces both
        // file proxies instead of joining them. The file's page-size 4 is kept because nothing
        // overrides it.
        QTest::newRow("the command line wins")
            << QByteArray("port = 9001\npage-size = 4\ntrusted-proxy = 10.0.0.5\ntrusted-proxy = 10.1.0.0/16\n")
            << QStringList{"--port", "9003", "--trusted-proxy=10.9.9.9", "--today", "2024-05-31"}
            << "port=9003 page=4 force=0 version=1.0 today=2024-05-31 database= data=" + data + " proxies=10.9.9.9";
        // --page-size 7 given before --config still beats the file's 4, while the file's version
        // 1.3 is kept.
        QTest::newRow("options before --config win too")
            << QByteArray("page-size = 4\nannounce-version = 1.3\n") << QStringList{"--page-size", "7"}
            << "port=" + port + " page=7 force=0 version=1.3 today= database= data=" + data + " proxies=";
        // An empty file must leave the options exactly as defaults() gave them.
        QTest::newRow("an empty file") << QByteArray() << QStringList{} << summary(defaults);
    }

    void aFileSetsWhatTheCommandLineDoesNot()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, commandLine);
        QFETCH(QString, expected);
        const QString path = writeFile(file);
        ServiceOptions options = ServiceOptions::defaults();
        // One row gives an option before --config, the rest after it.
        const bool before = QByteArray(QTest::currentDataTag()).startsWith("options before");
        const QStringList arguments = before
                                          ? QStringList{"ovenda-service"} + commandLine + QStringList{"--config", path}
                                          : QStringList{"ovenda-service", "--config", path} + commandLine;
        // An empty string means the parse succeeded; otherwise it holds the problem text.
        QCOMPARE(options.parse(arguments), QString());
        QCOMPARE(summary(options), expected);
    }

    void theFileCanFollowAnEqualsSign()
    {
        ServiceOptions options = ServiceOptions::defaults();
        // The --config=PATH form must read the file the same way as the --config PATH form.
        QCOMPARE(options.parse({"ovenda-service", "--config=" + writeFile("page-size = 5\n")}), QString());
        QCOMPARE(options.pageSize, 5);
    }

    void aBadFileNamesItsLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown key") << QByteArray("port = 9001\nbogus = 1\n") << 2 << "bogus";
        QTest::newRow("bad number") << QByteArray("# port\nport = abc\n") << 2 << "--port wants a number";
        QTest::newRow("number out of range") << QByteArray("page-size = 0\n") << 1 << "--page-size wants a number";
        QTest::newRow("bad date") << QByteArray("\n\ntoday = 31.05.2024\n") << 3 << "--today wants a date";
        QTest::newRow("bad proxy") << QByteArray("trusted-proxy = 10.0.0.0/99\n") << 1 << "--trusted-proxy wants";
        QTest::newRow("bad database") << QByteArray("database = mysql://u@h/db\n") << 1 << "--database wants";
        // The key must be a bare word: a missing key, a leading "--" or an inner space all get the
        // same "key = value" message.
        QTest::newRow("value without a key") << QByteArray("= 5\n") << 1 << "key = value";
        QTest::newRow("key written as an option") << QByteArray("--port = 1\n") << 1 << "key = value";
        QTest::newRow("key with a space") << QByteArray("page size = 4\n") << 1 << "key = value";
        QTest::newRow("option without its value") << QByteArray("port\n") << 1 << "port";
        QTest::newRow("switch with a value") << QByteArray("force-update = yes\n") << 1 << "force-update";
        QTest::newRow("reset") << QByteArray("reset\n") << 1 << "reset belongs on the command line";
        QTest::newRow("help with Qt's options")
            << QByteArray("help-all\n") << 1 << "help-all belongs on the command line";
        QTest::newRow("another file") << QByteArray("config = /etc/other.conf\n") << 1
                                      << "config belongs on the command line";
        // A value runs to the end of the line, so "9001 # default" is the whole port value and is
        // not a number.
        QTest::newRow("a comment after a value")
            << QByteArray("port = 9001 # default\n") << 1 << "--port wants a number";
    }

    void aBadFileNamesItsLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        const QString path = writeFile(file);
        ServiceOptions options = ServiceOptions::defaults();
        const QString problem = options.parse({"ovenda-service", "--config", path});
        // The problem must begin with "PATH:LINE: ", e.g. ".../service-4.conf:2: ", before the
        // row's text is searched for.
        QVERIFY2(problem.startsWith(QStringLiteral("%1:%2: ").arg(path).arg(line)), qPrintable(problem));
        QVERIFY2(problem.contains(says), qPrintable(problem));
    }

    void aMissingFileIsNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        const QString missing = m_dir.filePath("missing.conf");
        QTest::newRow("no such file") << QStringList{"--config", missing}
                                      << "cannot read the configuration file " + missing;
        // A folder exists but cannot be read as a file, so it gets the same message as a missing
        // file.
        QTest::newRow("a folder") << QStringList{"--config", m_dir.path()}
                                  << "cannot read the configuration file " + m_dir.path();
        // A bare --config and an empty --config= are both refused before any file is opened.
        QTest::newRow("no path") << QStringList{"--config"} << "--config wants the path";
        QTest::newRow("an empty path") << QStringList{"--config="} << "--config wants the path";
    }

    void aMissingFileIsNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        ServiceOptions options = ServiceOptions::defaults();
        const QString problem = options.parse(QStringList{"ovenda-service"} + arguments);
        QVERIFY2(problem.startsWith(says), qPrintable(problem));
    }

    void theServiceRunsFromItsFile()
    {
        ServiceProcess service;
        const QString path = writeFile("# as installed\npage-size = 4\nannounce-version = 1.3\nforce-update\n");
        // The command line's 1.4 must win over the file's 1.3 in the running service as well.
        QVERIFY2(service.start({"--config", path, "--announce-version", "1.4"}), qPrintable(service.log()));
        TestEnvironment::useService(service.url(), 30000);
        const QJsonObject version
            = ServiceCall::run([](SuccessBlock ok, FailureBlock fail) { SC::getVersion(nullptr, ok, fail); });
        QCOMPARE(version.value("data").toObject().value("v").toString(), QString("1.4"));
        // The bare force-update key from the file shows up in the version reply as "1".
        QCOMPARE(version.value("data").toObject().value("f").toString(), QString("1"));
        const QJsonObject games = ServiceCall::run(
            [](SuccessBlock ok, FailureBlock fail) { SC::getGameList("", "", "2", "", 1, "2", 1, nullptr, ok, fail); });
        // The file's page-size 4 limits the list to four games.
        QCOMPARE(games.value("data").toArray().size(), 4);
    }

    // Through the real program, where asking for help would print it and end with success.
    void theServiceRefusesABadFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("says");
        QTest::newRow("bad value") << QByteArray("port = 8645\n\nidle-timeout = never\n")
                                   << ":3: --idle-timeout wants a number";
        // A help key must be refused with the file's line number instead of printing help.
        QTest::newRow("help") << QByteArray("# asks for help\nhelp\n") << ":2: help belongs on the command line";
    }

    void theServiceRefusesABadFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, says);
        const QString path = writeFile(file);
        QTemporaryDir data;
        QProcess process;
        // The program is found through OVENDA_BIN_DIR, and a fresh temporary data folder is
        // passed.
        process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + "/ovenda-service",
                      {"--config", path, "--port", "0", "--data", data.path()});
        QVERIFY(waitUntilEnded(process));
        // Exit code 2 with nothing on standard output shows the bad file stopped the program
        // before any normal output.
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QByteArray err = process.readAllStandardError();
        // Standard error must hold the path followed directly by ":LINE: message".
        QVERIFY2(err.contains((path + says).toUtf8()), err.constData());
    }
};

// Builds the application object and runs every private slot in ServiceConfigTest.
QTEST_MAIN(ServiceConfigTest)
#include "tst_service_config.moc"
