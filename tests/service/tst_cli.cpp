// The command-line caller's interface, which scripted checks rely on.
#include "TestEnvironment.h"
#include "TestPeer.h"

#include <QProcess>
#include <QtTest>

class CliTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    TestPeer m_peer;

    struct Run
    {
        int exitCode = -1;
        QByteArray out, err;
    };

    Run cli(const QStringList &args)
    {
        QProcess process;
        process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + "/ovenda-cli", args);
        // The peer lives in this process: keep its event loop turning while the cli waits.
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(10);
        }
        return {process.exitCode(), process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
    }

    QStringList service() const { return {"--service", m_peer.url().toString(), "--resources", m_env.home()}; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_peer.listen()); }
    void init() { m_peer.requests.clear(); }

    void envelopeMatchesOpenSsl()
    {
        const Run run = cli({"envelope", "api=getversion&tgid=8999&type=2"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("Jxp9LBMbtHViypngHYnaQ5dIxEVjhbQjW/qkFmDH7J2x1VcomhXO/3JSVCEUY1Pv9HH1Q6nY5SjP69bMIWO0ORaoIq4PXOsJ"));
    }

    void envelopeTooLongExits2()
    {
        const Run run = cli({"envelope", QString(1000, 'x')});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains("1023"));
    }

    void tgidReadsTheMarker()
    {
        QTemporaryDir resources;
        QDir(resources.path()).mkpath("_CodeSignature");
        QFile marker(resources.path() + "/_CodeSignature/cid_4321");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        QCOMPARE(cli({"--resources", resources.path(), "tgid"}).out, QByteArray("4321"));
        QCOMPARE(cli({"--resources", m_env.home(), "tgid"}).out, QByteArray("8999"));
    }

    void callExitCodes_data()
    {
        QTest::addColumn<TestPeer::Response>("response");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("success") << TestPeer::Response::raw(200, "{\"state\": \"ok\", \"data\": [1]}") << 0
                                 << QByteArray("{\"data\":[1],\"state\":\"ok\"}");
        QTest::newRow("refusal is still success") << TestPeer::Response::refused("no") << 0
                                                  << QByteArray("{\"data\":null,\"msg\":\"no\",\"state\":\"error\"}");
        QTest::newRow("not json") << TestPeer::Response::raw(200, "ok") << 1 << QByteArray();
        QTest::newRow("server error") << TestPeer::Response::raw(500, "{}") << 3 << QByteArray();
    }

    void callExitCodes()
    {
        QFETCH(TestPeer::Response, response);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        m_peer.enqueue(response);
        const Run run = cli(service() + QStringList{"call", "getGameList", "", "", "2", "", "1", "2", "1"});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(m_peer.requests.size(), 1);
        QCOMPARE(m_peer.requests.first().paramText(),
                 QString("api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1&tgid=8999&zimu="));
        if (exitCode != 0)
            QVERIFY(run.err.contains("获取网络数据失败，请检查您的网络"));
    }

    void synchronousLoginUsesTheRawForm()
    {
        m_peer.enqueue(TestPeer::Response::ok(QJsonObject{{"token", "abc"}}));
        const Run run = cli(service() + QStringList{"call", "synchronousLogin", "demo", "p1"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("\"token\":\"abc\""));
        QVERIFY(m_peer.requests.first().rawBody.contains("%2B"));
    }

    void badArgumentsExit2_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown method") << QStringList{"call", "nosuch"};
        QTest::newRow("too few") << QStringList{"call", "getGameList", "x"};
        QTest::newRow("not an integer") << QStringList{"call", "getOpenServerList", "two", "1"};
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("bad service") << QStringList{"--service", "nope", "tgid"};
    }

    void badArgumentsExit2()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(m_peer.requests.size(), 0);
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
