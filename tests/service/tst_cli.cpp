// The command-line caller's interface, which scripted checks rely on.
#include "FramedReplies.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "service/Operations.h"

#include <QProcess>
#include <QtTest>

// Runs the command-line binary as a child process against an in-process TestPeer, checking its
// exit code, stdout and stderr.
class CliTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // The peer records every request it gets, and answers from its queue or with its default
    // response.
    TestPeer m_peer;

    // exitCode stays -1 only when no Run was filled in; `out` is trimmed, `err` is kept as
    // printed.
    struct Run
    {
        int exitCode = -1;
        QByteArray out, err;
    };

    // Runs one command with `args` as given; tests that must reach the peer add service() first.
    Run cli(const QStringList &args)
    {
        QProcess process;
        // The binary is found in the directory named by OVENDA_BIN_DIR.
        process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + "/ovenda-cli", args);
        // The peer lives in this process: keep its event loop turning while the cli waits.
        QElapsedTimer clock;
        clock.start();
        // Stops after 60 seconds at most; short 20 ms event turns alternate with 10 ms waits, so
        // neither the peer nor the child is starved.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(10);
        }
        // Only stdout is trimmed, so stderr comparisons must include the trailing newlines.
        return {process.exitCode(), process.readAllStandardOutput().trimmed(), process.readAllStandardError()};
    }

    // Points the cli at this test's peer and at the test environment's resources.
    QStringList service() const { return {"--service", m_peer.url().toString(), "--resources", m_env.home()}; }

private Q_SLOTS:
    // The peer listens once for the whole test run.
    void initTestCase() { QVERIFY(m_peer.listen()); }
    // Clearing before each test lets the request counts below start at zero.
    void init() { m_peer.requests.clear(); }

    // The envelope of a fixed parameter text must match a fixed expected value exactly.
    void envelopeMatchesOpenSsl()
    {
        const Run run = cli({"envelope", "api=getversion&tgid=8999&type=2"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(
            run.out,
            QByteArray(
                "Jxp9LBMbtHViypngHYnaQ5dIxEVjhbQjW/qkFmDH7J2x1VcomhXO/3JSVCEUY1Pv9HH1Q6nY5SjP69bMIWO0ORaoIq4PXOsJ"));
    }

    // A 1000-character text is refused with exit code 2 and nothing on stdout.
    void envelopeTooLongExits2()
    {
        const Run run = cli({"envelope", QString(1000, 'x')});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // The error text must quote this figure.
        QVERIFY(run.err.contains("1023"));
    }

    void tgidReadsTheMarker()
    {
        QTemporaryDir resources;
        QDir(resources.path()).mkpath("_CodeSignature");
        // The file is created empty; the 4321 that tgid prints comes from its name.
        QFile marker(resources.path() + "/_CodeSignature/cid_4321");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        // A resources directory with the marker gives its number, and the environment's home gives
        // 8999.
        QCOMPARE(cli({"--resources", resources.path(), "tgid"}).out, QByteArray("4321"));
        QCOMPARE(cli({"--resources", m_env.home(), "tgid"}).out, QByteArray("8999"));
    }

    // Exit codes: 0 for any JSON reply, even a refusal; 1 for a body that is not JSON; 3 for an
    // HTTP error.
    void callExitCodes_data()
    {
        QTest::addColumn<TestPeer::Response>("response");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        // The reply is printed again as compact JSON with sorted keys, so data comes before state.
        QTest::newRow("success") << TestPeer::Response::raw(200, "{\"state\": \"ok\", \"data\": [1]}") << 0
                                 << QByteArray("{\"data\":[1],\"state\":\"ok\"}");
        // A refusal prints the full envelope, with null data, the message and the error state.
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
        // Arguments in usage order: gamename "", zimu "", plat_id 2, genre_name "", page 1,
        // client_type 2, sort 1.
        const Run run = cli(service() + QStringList{"call", "getGameList", "", "", "2", "", "1", "2", "1"});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(m_peer.requests.size(), 1);
        // The parameters come sorted by key, with api=gamelist and tgid=8999 added to the
        // arguments given.
        QCOMPARE(m_peer.requests.first().paramText(),
                 QString("api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1&tgid=8999&zimu="));
        // Every failing exit prints the same network message on stderr.
        if (exitCode != 0)
            QVERIFY(run.err.contains("获取网络数据失败，请检查您的网络"));
    }

    // A body short of its declared length, then a reset right after the last byte: Qt may
    // finish such a reply without an error, only some of the time, so each case runs often.
    void cutReplyFailsTheCall_data()
    {
        // Both rows are sent whole in one piece, then the connection is reset: after all the bytes
        // for `complete`, after 20 bytes for `cut`.
        QTest::addColumn<QStringList>("call");
        QTest::addColumn<TestPeer::Response>("response");
        const QByteArray whole = "{\"state\":\"ok\",\"data\":{\"token\":\"t\"},\"msg\":\"\"}";
        // overstated(1000) makes the reply promise more than the body holds, even though every
        // byte of the JSON arrives.
        const auto complete
            = TestPeer::Response::raw(200, whole, "application/json").overstated(1000).resetAfter(int(whole.size()));
        const auto cut = TestPeer::Response::raw(200, whole, "application/json").resetAfter(20);
        const QStringList version{"call", "getVersion"};
        const QStringList login{"call", "synchronousLogin", "demo", "p1"};
        QTest::newRow("whole json declared longer") << version << complete;
        QTest::newRow("cut json") << version << cut;
        QTest::newRow("blocking login, whole json declared longer") << login << complete;
        QTest::newRow("blocking login, cut json") << login << cut;
    }

    // Setting the default makes every attempt get the broken reply without queueing ten of them.
    void cutReplyFailsTheCall()
    {
        QFETCH(QStringList, call);
        QFETCH(TestPeer::Response, response);
        m_peer.setDefault(response);
        // Ten attempts, because a run that is wrongly accepted only shows up some of the time.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const Run run = cli(service() + call);
            QCOMPARE(run.exitCode, 3);
            QCOMPARE(run.out, QByteArray());
            QVERIFY(run.err.contains("获取网络数据失败"));
        }
        // The default goes back to a plain ok reply so later tests are not answered with a broken
        // one.
        m_peer.setDefault(TestPeer::Response::ok(QJsonValue::Null));
    }

    // However a reply is framed or encoded, a broken transfer exits 3 with the network
    // message and prints nothing, on the asynchronous path and the blocking login alike.
    void framedReplies_data()
    {
        // isReply is true when the case is a valid reply that the cli should print.
        QTest::addColumn<QStringList>("call");
        QTest::addColumn<TestPeer::Response>("response");
        QTest::addColumn<bool>("isReply");
        const QList<std::pair<const char *, QStringList>> paths{
            {"getVersion", {"call", "getVersion"}}, {"blocking login", {"call", "synchronousLogin", "demo", "p1"}}};
        // Every FramedReplies case runs on both paths, with row names such as "getVersion:
        // <case>".
        for (const auto &[path, call] : paths)
            for (const FramedReplies::Case &c : FramedReplies::cases())
                QTest::addRow("%s: %s", path, c.name) << call << c.response << c.isReply;
    }

    // A valid reply exits 0 and prints output; a broken one exits 3, prints nothing and gives the
    // network message.
    void framedReplies()
    {
        QFETCH(QStringList, call);
        QFETCH(TestPeer::Response, response);
        QFETCH(bool, isReply);
        m_peer.setDefault(response);
        // Five attempts for the same reason as the cut replies: a failure may show only now and
        // then.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const Run run = cli(service() + call);
            QCOMPARE(run.exitCode, isReply ? 0 : 3);
            QCOMPARE(run.out.isEmpty(), !isReply);
            QCOMPARE(run.err.contains("获取网络数据失败"), !isReply);
        }
        m_peer.setDefault(TestPeer::Response::ok(QJsonValue::Null));
    }

    // The blocking login posts its body as raw form text.
    void synchronousLoginUsesTheRawForm()
    {
        m_peer.enqueue(TestPeer::Response::ok(QJsonObject{{"token", "abc"}}));
        const Run run = cli(service() + QStringList{"call", "synchronousLogin", "demo", "p1"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("\"token\":\"abc\""));
        // The body must carry a percent-encoded plus sign, "%2B".
        QVERIFY(m_peer.requests.first().rawBody.contains("%2B"));
    }

    // What `body` prints is byte for byte what `call` then posts, on the form path and the
    // blocking login's raw one, and printing it sends nothing: the call's request is the first.
    void bodyIsWhatCallPosts_data()
    {
        // Each row is a method with its arguments; the test puts "body" or "call" in front.
        QTest::addColumn<QStringList>("call");
        QTest::newRow("getGameList") << QStringList{"getGameList", "", "", "2", "", "1", "2", "1"};
        QTest::newRow("getVersion") << QStringList{"getVersion"};
        QTest::newRow("blocking login") << QStringList{"synchronousLogin", "demo", "p1"};
        // Non-ASCII text, spaces and form delimiters in both arguments test the escaping on both
        // commands.
        QTest::newRow("escaped text") << QStringList{"loginWithUsername", "名字 +&=", "p/1?"};
    }

    // init() cleared the peer, so exactly one request after both runs proves that printing the
    // body posted nothing.
    void bodyIsWhatCallPosts()
    {
        QFETCH(QStringList, call);
        // body.out is trimmed, so the comparison below holds only when the posted body has no
        // trailing whitespace.
        const Run body = cli(service() + QStringList{"body"} + call);
        QCOMPARE(body.exitCode, 0);
        QVERIFY(body.out.startsWith("data="));
        m_peer.enqueue(TestPeer::Response::ok(QJsonObject{{"token", "t"}}));
        const Run sent = cli(service() + QStringList{"call"} + call);
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(m_peer.requests.size(), 1);
        QCOMPARE(m_peer.requests.first().rawBody, body.out);
    }

    // Each row is refused before any request is sent: unknown method, wrong count, a non-integer,
    // no command, a bad service URL, or text that is too long.
    void badArgumentsExit2_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown method") << QStringList{"call", "nosuch"};
        QTest::newRow("too few") << QStringList{"call", "getGameList", "x"};
        QTest::newRow("not an integer") << QStringList{"call", "getOpenServerList", "two", "1"};
        QTest::newRow("no command") << QStringList{};
        // The row passes its own --service value; the other rows pass none.
        QTest::newRow("bad service") << QStringList{"--service", "nope", "tgid"};
        QTest::newRow("body, unknown method") << QStringList{"body", "nosuch"};
        QTest::newRow("body, too few") << QStringList{"body", "getGameList", "x"};
        QTest::newRow("body, not an integer") << QStringList{"body", "getOpenServerList", "two", "1"};
        // submitSuggest with 1000 characters of content is refused by body too.
        QTest::newRow("body, too long") << QStringList{"body", "submitSuggest", "u", "t", "m", "q", QString(1000, 'x')};
    }

    // No request may reach the peer, and stderr must say something.
    void badArgumentsExit2()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(m_peer.requests.size(), 0);
    }

    // Method lines are the ones indented by four spaces; their first word is the method name.
    void usageListsEveryOperationOnceInTableOrder()
    {
        const Run run = cli({});
        QCOMPARE(run.exitCode, 2);
        QStringList listed;
        for (const QByteArray &line : run.err.split('\n'))
            if (line.startsWith("    "))
                listed << QString::fromUtf8(line.trimmed()).section(' ', 0, 0);
        QStringList methods;
        // The table order of Operations::all is the order the usage must list.
        for (const Operations::Operation &row : Operations::all)
            methods << QString::fromLatin1(row.method);
        // Comparing whole lists catches missing, duplicate and reordered entries at once.
        QCOMPARE(listed, methods);
    }

    // The usage goes to stderr with exit code 2, and its exact text, final newline included, is
    // fixed here.
    void usageText()
    {
        QCOMPARE(cli({}).err,
                 QByteArray("usage: ovenda-cli [--service URL] [--resources DIR] [--config FILE] COMMAND\n"
                            "  envelope TEXT          the envelope value of a parameter text\n"
                            "  tgid                   the channel identifier\n"
                            "  call METHOD [ARG...]   send one operation and print the reply\n"
                            "  body METHOD [ARG...]   print the request body call would post, without sending it\n"
                            "  METHOD is one of:\n"
                            "    synchronousLogin username password\n"
                            "    loginWithUsername username password\n"
                            "    regWithUsername username password password1\n"
                            "    getBackPassword username psd code\n"
                            "    getCode username mobile\n"
                            "    changePassword username password oldpassword token\n"
                            "    bondPhone username code mobile token\n"
                            "    getGameList gamename zimu plat_id genre_name page(integer) client_type sort(integer)\n"
                            "    getImage client_type\n"
                            "    getGameInfo gid gameid plat_id\n"
                            "    getHotGame plat_id\n"
                            "    getGiftList plat_id gameid gamename page(integer)\n"
                            "    getMyGiftList plat_id username token\n"
                            "    getGift plat_id username token cardid gameid\n"
                            "    submitSuggest username token mobile qq content\n"
                            "    getOpenServerList plat_id(integer) type(integer)\n"
                            "    getGenretypeList plat_id\n"
                            "    getVersion\n"
                            "    getShare\n"
                            "    downGame plat_id gameid client_type\n"));
    }

    void argumentMessages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");
        // Count errors repeat the method's full signature.
        QTest::newRow("count") << QStringList{"call", "getGameList", "x"}
                               << QByteArray("getGameList takes 7 argument(s): getGameList gamename zimu plat_id "
                                             "genre_name page(integer) client_type sort(integer)\n");
        QTest::newRow("none expected") << QStringList{"call", "getVersion", "x"}
                                       << QByteArray("getVersion takes 0 argument(s): getVersion\n");
        QTest::newRow("blocking login count")
            << QStringList{"call", "synchronousLogin", "a"}
            << QByteArray("synchronousLogin takes 2 argument(s): username password\n");
        // Page "1" is a valid integer, so the message names the first argument that is not one:
        // sort.
        QTest::newRow("integer") << QStringList{"call", "getGameList", "a", "b", "c", "d", "1", "e", "x"}
                                 << QByteArray("sort: \"x\" is not an integer\n");
    }

    // The messages are compared exactly, with exit code 2 and no request sent.
    void argumentMessages()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        const Run run = cli(service() + args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, err);
        QCOMPARE(m_peer.requests.size(), 0);
    }

    // Distinct values for every argument; each must arrive under the key its row names.
    void everyOperationIsCallable_data()
    {
        // One row per operation, named after its method.
        QTest::addColumn<QString>("method");
        for (const Operations::Operation &row : Operations::all)
            QTest::newRow(row.method) << QString::fromLatin1(row.method);
    }

    void everyOperationIsCallable()
    {
        QFETCH(QString, method);
        const Operations::Operation *row = Operations::find(method.toStdString());
        QVERIFY(row);
        QStringList args;
        // Text arguments get v0, v1, ...; integer ones get 40, 41, ... by position, so every value
        // points back to one argument.
        for (std::size_t i = 0; i < row->arguments.size(); ++i)
            args << (row->arguments[i].kind == Operations::Kind::Integer ? QString::number(40 + i)
                                                                         : QStringLiteral("v%1").arg(i));
        // A token object is a reply every operation is expected to print.
        m_peer.enqueue(TestPeer::Response::ok(QJsonObject{{"token", "t"}}));
        const Run run = cli(service() + QStringList{"call", method} + args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("\"token\":\"t\""));
        QCOMPARE(m_peer.requests.size(), 1);
        const TestPeer::Request &request = m_peer.requests.first();
        // The api value must be the row's own, not the method name.
        QCOMPARE(request.api(), QString::fromLatin1(row->api));
        // Only keys taken from an argument are checked; argumentIndex maps the key's `from` to the
        // position of the value sent.
        for (const Operations::Key &key : row->keys)
            if (key.source == Operations::Key::Source::Argument)
                QCOMPARE(request.value(QString::fromLatin1(key.name)), args.at(row->argumentIndex(key.from)));
    }
};

// A GUI-less main; the peer only needs the event loop that cli() keeps turning.
QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
