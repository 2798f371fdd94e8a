// Watching the service: /metrics after known traffic, the bearer token it can demand, the
// JSON log that follows each request by the id its reply carries, and the address it
// listens on.
#include "ClientAddressTest.h"
#include "DatabaseOutage.h"
#include "TestEnvironment.h"
#include "accounts/Throttles.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpSocket>

class ServiceWatchingTest : public ClientAddressTest
{
    Q_OBJECT
    TestEnvironment m_env;

    // One whole answer (head and body) to `request`, sent from `from`; empty when none came.
    static QByteArray ask(const QUrl &service, const QByteArray &request, const QString &from = "127.0.0.1")
    {
        // The client is bound to the `from` address before connecting, so the service sees the
        // request as coming from that loopback address; the first answer wins and later ones are
        // ignored.
        RawHttpClient client;
        client.connectTo(service, QHostAddress(from));
        client.send(request);
        // The wait also ends when the service closes the connection without answering, so a
        // dropped request returns an empty answer rather than running out the whole AnswerMs
        // timeout.
        if (!QTest::qWaitFor([&] { return !client.answers().isEmpty() || client.isClosed(); }, AnswerMs))
            return {};
        return client.answers().value(0);
    }

    // Only the request head is built: no body, and `headers` must already end each line with \r\n
    // because the blank line that closes the head comes after them.
    static QByteArray get(const QByteArray &path, const QByteArray &headers = {})
    {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
    }

    // The status code sits at bytes 9 to 11 of the status line, so "HTTP/1.1 404 Not Found" gives
    // 404; an empty answer gives 0, which no expected status equals.
    static int status(const QByteArray &answer) { return answer.mid(9, 3).toInt(); }

    static QByteArray header(const QByteArray &answer, const QByteArray &name)
    {
        // Only the head, up to the blank line, is searched; splitting on \n leaves each \r in
        // place, and trimmed() removes it together with the space after the colon.
        const QList<QByteArray> lines = answer.left(answer.indexOf("\r\n\r\n")).split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            // colon > 0 skips the status line, which has no colon, and any line starting with one;
            // the name is matched case-insensitively, and the first matching line wins.
            if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    static QByteArray body(const QByteArray &answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

    // Anything but a 200 returns an empty scrape, so a refused or missing answer shows up as an
    // empty result rather than as an error page.
    QByteArray scrape(ServiceProcess &service, const QByteArray &headers = {})
    {
        const QByteArray answer = ask(service.url(), get("/metrics", headers));
        return status(answer) == 200 ? body(answer) : QByteArray();
    }

    // The value of one series in a scrape; -1 when the scrape has no such line.
    static double sample(const QByteArray &scrape, const QByteArray &series)
    {
        // A line matches only when the full series text, labels included, is followed by a space,
        // so a name that merely starts with `series` is not picked up.
        for (const QByteArray &line : scrape.split('\n')) {
            if (line.startsWith(series + ' '))
                return line.mid(series.size() + 1).toDouble();
        }
        return -1;
    }

    // How much a series grew between two scrapes; a series not there yet counts from 0.
    static double grew(const QByteArray &before, const QByteArray &after, const QByteArray &series)
    {
        // A series missing from `after` gives -1 here, so even a series expected to grow by 0 must
        // appear in the second scrape for the comparison to hold.
        return sample(after, series) - qMax(0.0, sample(before, series));
    }

    // The log's lines as JSON objects; a line that is not one fails the test.
    static QList<QJsonObject> jsonLines(const QString &log)
    {
        QList<QJsonObject> lines;
        for (const QString &line : log.split('\n', Qt::SkipEmptyParts)) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
            // The first line that is not an object empties the whole result, so a caller that
            // counts lines or searches them for a request id sees nothing.
            if (!document.isObject()) {
                qWarning("not a JSON object: %s", qPrintable(line));
                return {};
            }
            lines << document.object();
        }
        return lines;
    }

    // The JSON log line of the request with that id, waiting for it; empty when none came.
    static QJsonObject requestLine(ServiceProcess &service, const QByteArray &id)
    {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                // The whole log is parsed again on each poll, and the last line with the id is
                // kept. An empty result just means that line has not been written yet.
                for (const QJsonObject &line : jsonLines(service.log())) {
                    if (line.value("request_id").toString() == QLatin1String(id))
                        found = line;
                }
                return !found.isEmpty();
            },
            AnswerMs);
        return found;
    }

private Q_SLOTS:
    // Times taken on either side of start() bracket the start time the service reports later.
    void metricsCountTheTraffic()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        ServiceProcess service;
        // Minutes of an hour: the guessing block outlasts the test however slow the machine.
        QVERIFY2(service.start({"--throttle-minute", "3600"}), qPrintable(service.log()));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // The first scrape is the baseline; every expected growth below is measured against it.
        const QByteArray first = scrape(service);
        QVERIFY(!first.isEmpty());

        // Each address is used for one kind of traffic, so the guessing and sms limits of one
        // address cannot block the others.
        for (int i = 0; i < 3; ++i)
            QVERIFY(isOk(call("127.0.2.1", "api=getversion&tgid=8999&type=2", &service)));
        // An unknown api value is still answered through the normal error reply, and it is counted
        // under the operation "unknown".
        QCOMPARE(msg(call("127.0.2.1", "api=no_such_thing&tgid=8999", &service)), QString("未知的接口"));
        QCOMPARE(status(ask(service.url(), get("/healthz"))), 200);
        // Wrong passwords from one address until the guessing limit refuses one more.
        for (int i = 0; i <= Throttles::FreePairFailures; ++i)
            QCOMPARE(msg(login("127.0.2.2", "demo", "wrong-password", &service)), QString("用户名或密码错误"));
        // With FreePairFailures equal to 5, six wrong passwords are rejected as wrong and the
        // seventh is throttled, giving seven login errors and one throttled login.
        QVERIFY(msg(login("127.0.2.2", "demo", "wrong-password", &service)).startsWith("尝试次数过多"));
        const QString code = "api=getVeriCode&mobile=13800138091&tgid=8999&username=";
        // The same mobile twice from one address: the first code request succeeds and the second
        // is refused by the sms limit.
        QVERIFY(isOk(call("127.0.2.3", code, &service)));
        QVERIFY(!isOk(call("127.0.2.3", code, &service)));
        // The second scrape is not counted in its own output, which is why metrics grows by
        // exactly 1, the first scrape.
        const QByteArray second = scrape(service);

        // The database error series is listed with growth 0, so it must be present even though no
        // database error occurred.
        const struct
        {
            QByteArray series;
            double growth;
        } expected[] = {
            {"ovenda_requests_total{operation=\"getversion\",outcome=\"ok\"}", 3},
            {"ovenda_request_duration_seconds_count{operation=\"getversion\"}", 3},
            {"ovenda_request_duration_seconds_bucket{operation=\"getversion\",le=\"+Inf\"}", 3},
            {"ovenda_requests_total{operation=\"unknown\",outcome=\"error\"}", 1},
            {"ovenda_requests_total{operation=\"healthz\",outcome=\"200\"}", 1},
            {"ovenda_requests_total{operation=\"metrics\",outcome=\"200\"}", 1}, // the first scrape
            {"ovenda_requests_total{operation=\"login\",outcome=\"error\"}", Throttles::FreePairFailures + 2},
            {"ovenda_requests_total{operation=\"getVeriCode\",outcome=\"ok\"}", 1},
            {"ovenda_requests_total{operation=\"getVeriCode\",outcome=\"error\"}", 1},
            {"ovenda_throttled_total{limit=\"login\"}", 1},
            {"ovenda_throttled_total{limit=\"sms_code\"}", 1},
            {"ovenda_database_errors_total", 0},
        };
        // The comparison is exact, so any extra or missing request shows up; the failure message
        // prints the whole second scrape.
        for (const auto &series : expected)
            QVERIFY2(grew(first, second, series.series) == series.growth, qPrintable(series.series + " in\n" + second));

        // Buckets count every reply at or under their bound, so they never fall going up.
        static const QRegularExpression bucket(
            "^ovenda_request_duration_seconds_bucket\\{operation=\"getversion\",le=\"([^\"]+)\"\\} ([0-9]+)$",
            QRegularExpression::MultilineOption);
        // Counts start at 0, so a negative first bucket would also fail the ordering check.
        double previous = 0;
        int buckets = 0;
        for (auto it = bucket.globalMatch(QString::fromUtf8(second)); it.hasNext(); ++buckets) {
            const double count = it.next().captured(2).toDouble();
            QVERIFY(count >= previous);
            previous = count;
        }
        // The regex also matches the +Inf bucket, so 13 includes it.
        QCOMPARE(buckets, 13);
        QVERIFY(sample(second, "ovenda_request_duration_seconds_sum{operation=\"getversion\"}") > 0);

        const double started = sample(second, "ovenda_start_time_seconds");
        // The bound is after + 1 because the reported start time may be rounded up to the next
        // whole second.
        QVERIFY2(started >= double(before) && started <= double(after + 1), second.constData());
        // The version macro is a string literal, so it joins the neighbouring literals into one
        // series name at compile time.
        QCOMPARE(sample(second, "ovenda_build_info{version=\"" OVENDA_PROJECT_VERSION "\"}"), 1.0);

        // Every line is a comment or one sample: a name, its labels, a number.
        static const QRegularExpression line(
            "^(# (HELP|TYPE) .+|[a-z_]+(\\{[a-z_]+=\"[^\"\\\\]*\"(,[a-z_]+=\"[^\"\\\\]*\")*\\})? "
            "-?[0-9.]+(e[+-]?[0-9]+)?)$");
        // Both regexes use anchors and no multiline option, so each line must match as a whole;
        // label values may not hold quotes or backslashes.
        for (const QByteArray &text : second.trimmed().split('\n'))
            QVERIFY2(line.match(QString::fromUtf8(text)).hasMatch(), text.constData());
        // The scrape must show up in the service's own log.
        QVERIFY(service.log().contains("GET /metrics 200"));
    }

    // Connections are counted while open, not while a request is being served.
    void openConnectionsAreCounted()
    {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.log()));
        // Each held client sends one request and stays connected after its answer, so its
        // connection remains open at the service.
        RawHttpClient held[2];
        for (RawHttpClient &client : held) {
            client.connectTo(service.url());
            client.send(get("/healthz"));
        }
        // Both answers must arrive before counting, so both connections are known to have been
        // accepted.
        QTRY_VERIFY_WITH_TIMEOUT(held[0].answers().size() == 1 && held[1].answers().size() == 1, AnswerMs);
        // The scrape's own connection and the two held open.
        QTRY_COMPARE_WITH_TIMEOUT(sample(scrape(service), "ovenda_open_connections"), 3.0, AnswerMs);
        // Closing is seen by the service only later, so the count is polled until it drops back to
        // the scrape's own connection.
        held[0].close();
        held[1].close();
        QTRY_COMPARE_WITH_TIMEOUT(sample(scrape(service), "ovenda_open_connections"), 1.0, AnswerMs);
    }

    // A request that fails on the database is answered 503 and counted as busy.
    void databaseErrorsAreCounted()
    {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.log()));
        const QByteArray first = scrape(service);
        {
            // The outage lives only in this block, so the second scrape is taken after the outage
            // object is gone.
            DatabaseOutage outage(service);
            QVERIFY(outage.taken());
            const QByteArray answer = ask(service.url(), operation("api=gameinfo&gameid=1001&id=&plat_id=2&tgid=8999"));
            QCOMPARE(status(answer), 503);
        }
        const QByteArray second = scrape(service);
        // Only "at least 1" is required for database errors, while the busy outcome must grow by
        // exactly 1.
        QVERIFY2(grew(first, second, "ovenda_database_errors_total") >= 1, second.constData());
        QVERIFY2(grew(first, second, "ovenda_requests_total{operation=\"gameinfo\",outcome=\"busy\"}") == 1,
                 second.constData());
    }

    // With a token configured, only Bearer followed by exactly that token passes; the scheme name
    // is matched without regard to case.
    void aTokenGuardsTheMetrics_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QByteArray() << 401;
        QTest::newRow("wrong token") << QByteArray("Bearer wrong-token-wrong-token") << 401;
        // Prefixes and longer strings of the token are refused, so the check compares the whole
        // token and not just a leading part.
        QTest::newRow("token cut short") << QByteArray("Bearer scrape-token-0123456") << 401;
        QTest::newRow("token and more") << QByteArray("Bearer scrape-token-01234567x") << 401;
        QTest::newRow("another scheme") << QByteArray("Basic scrape-token-01234567") << 401;
        QTest::newRow("bearer") << QByteArray("Bearer scrape-token-01234567") << 200;
        QTest::newRow("bearer in small letters") << QByteArray("bearer scrape-token-01234567") << 200;
    }

    void aTokenGuardsTheMetrics()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        ServiceProcess service;
        // The token is passed on the command line, so the final check shows it is never echoed
        // into the log.
        QVERIFY2(service.start({"--metrics-token", "scrape-token-01234567"}), qPrintable(service.log()));
        const QByteArray answer
            = ask(service.url(),
                  get("/metrics", authorization.isEmpty() ? QByteArray() : "Authorization: " + authorization + "\r\n"));
        QCOMPARE(ServiceWatchingTest::status(answer), status);
        if (status == 200) {
            QVERIFY(body(answer).contains("ovenda_requests_total"));
        } else {
            // Every refusal carries WWW-Authenticate: Bearer and a body without any metric names.
            QCOMPARE(header(answer, "WWW-Authenticate"), QByteArray("Bearer"));
            QVERIFY(!body(answer).contains("ovenda_"));
        }
        // The other pages want no token.
        QCOMPARE(ServiceWatchingTest::status(ask(service.url(), get("/healthz"))), 200);
        // The log is checked for the token only after logCaughtUp() succeeds.
        QVERIFY(service.logCaughtUp());
        QVERIFY(!service.log().contains("scrape-token"));
    }

    // Each reply's X-Request-Id leads to exactly one JSON log line with that request's details.
    void theJsonLogFollowsEachRequest()
    {
        ServiceProcess service;
        QVERIFY2(service.start({"--log-format", "json", "--trusted-proxy", "127.0.0.1"}), qPrintable(service.log()));
        const QString password = "a-Secret-4711";
        const QByteArray fromOutside = "X-Request-Id: forged-by-a-client\r\n";
        const struct
        {
            QByteArray request;
            QString from;
            bool keepsId; // the reply carries the id that came with the request
            QString operation;
            QString client;
            int status;
        } requests[] = {
            {operation(QString("api=login&password=%1&tgid=8999&username=demo").arg(password)), "127.0.3.1", false,
             "login", "127.0.3.1", 200},
            {get("/healthz", fromOutside), "127.0.3.2", false, "healthz", "127.0.3.2", 200},
            {get("/no/such/page", "X-Request-Id: balancer-0001\r\nX-Forwarded-For: 10.1.2.3\r\n"), "127.0.0.1", true,
             "not_found", "10.1.2.3", 404},
            {get("/healthz", "X-Request-Id: two words\r\n"), "127.0.0.1", false, "healthz", "127.0.0.1", 200},
        };
        QSet<QByteArray> ids;
        for (const auto &sent : requests) {
            const QByteArray answer = ask(service.url(), sent.request, sent.from);
            QCOMPARE(status(answer), sent.status);
            const QByteArray id = header(answer, "X-Request-Id");
            // Any id the service makes up itself is 32 lowercase hex digits.
            if (sent.keepsId)
                QCOMPARE(id, QByteArray("balancer-0001"));
            else
                QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(id)).hasMatch(),
                         id.constData());
            // Ids must be unique across all four requests, so each lookup below finds that
            // request's own line.
            QVERIFY(!ids.contains(id));
            ids.insert(id);

            const QJsonObject line = requestLine(service, id);
            QVERIFY2(!line.isEmpty(), qPrintable(service.log()));
            QCOMPARE(line.value("operation").toString(), sent.operation);
            QCOMPARE(line.value("client").toString(), sent.client);
            QCOMPARE(line.value("status").toInt(), sent.status);
            QCOMPARE(line.value("level").toString(), QString("info"));
            QVERIFY(line.value("ms").isDouble() && line.value("ms").toDouble() >= 0);
            const QDateTime time = QDateTime::fromString(line.value("time").toString(), Qt::ISODateWithMs);
            QVERIFY(time.isValid());
            // The time must be an ISO date with milliseconds, within ten minutes of now in UTC.
            QVERIFY(qAbs(time.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        }
        // Every line is JSON, the start-up messages too, and no line holds the password.
        QVERIFY(jsonLines(service.log()).size() >= int(std::size(requests)));
        // The login request sent the password in its parameters, yet the log must not contain it
        // anywhere.
        QVERIFY(!service.log().contains(password));
    }

    // --listen sets both the bound address and the host used in links that replies contain.
    void itListensOnTheAddressGiven()
    {
        ServiceProcess elsewhere;
        QVERIFY2(elsewhere.start({"--listen", "127.0.0.2"}), qPrintable(elsewhere.log()));
        QCOMPARE(elsewhere.url().host(), QString("127.0.0.2"));
        QCOMPARE(status(ask(elsewhere.url(), get("/healthz"))), 200);
        // The addresses in replies are the ones it listens on.
        const QJsonObject games = call("127.0.0.1", "api=gameinfo&gameid=1001&id=&plat_id=2&tgid=8999", &elsewhere);
        // The reply must link back to the service at the address it listens on and at its real
        // port.
        QVERIFY2(
            QJsonDocument(games).toJson().contains("http://127.0.0.2:" + QByteArray::number(elsewhere.url().port())),
            QJsonDocument(games).toJson().constData());

        // Nothing answers on the default address at that port, nor on 127.0.0.2 by default.
        QUrl loopback = elsewhere.url();
        loopback.setHost("127.0.0.1");
        ServiceProcess plain;
        QVERIFY2(plain.start(), qPrintable(plain.log()));
        QCOMPARE(plain.url().host(), QString("127.0.0.1"));
        QUrl other = plain.url();
        other.setHost("127.0.0.2");
        // Each address must refuse outright; a timeout or a different socket error fails the test.
        for (const QUrl &nobody : {loopback, other}) {
            QTcpSocket socket;
            QSignalSpy refused(&socket, &QTcpSocket::errorOccurred);
            socket.connectToHost(nobody.host(), quint16(nobody.port()));
            QTRY_VERIFY_WITH_TIMEOUT(!refused.isEmpty(), AnswerMs);
            QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
        }
    }

    // start() must fail, and the log must name the address it could not bind.
    void anAddressNotOfThisMachineIsReported()
    {
        ServiceProcess service;
        QVERIFY(!service.start({"--listen", "192.0.2.1"}));
        QTRY_VERIFY_WITH_TIMEOUT(service.log().contains("cannot listen on 192.0.2.1"), AnswerMs);
    }
};

// A GUI-less main, since the tests only need an event loop and sockets.
QTEST_GUILESS_MAIN(ServiceWatchingTest)
#include "tst_service_watching.moc"
