// The service under load and under clients that misbehave: logins being checked do not hold
// up other requests, answers keep their order on a connection, bursts are all answered,
// oversized and broken requests are refused at once, and stalled connections are closed;
// downloads a client does not read cost the service little and hold up no one.
#include "RawHttpClient.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

class ServiceLoadTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    ServiceProcess m_service;
    ServiceProcess m_impatient; // closes connections after one idle second

    static constexpr int AnswerMs = 120000; // ends a broken run only

    static QByteArray getVersion()
    {
        return RawHttpClient::post(RawHttpClient::envelopeBody("api=getversion&tgid=8999&type=2"));
    }

    static QByteArray login(const QString &name, const QString &password)
    {
        return RawHttpClient::post(
            RawHttpClient::envelopeBody(QString("api=login&password=%1&tgid=8999&username=%2").arg(password, name)));
    }

    // The reply envelope carried by one answer.
    static QJsonObject envelope(const QByteArray &answer)
    {
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }

    RawHttpClient *client(const QByteArray &request, ServiceProcess *service = nullptr,
                          const QHostAddress &from = QHostAddress())
    {
        auto *raw = new RawHttpClient(this);
        raw->connectTo((service ? service : &m_service)->url(), from);
        raw->send(request);
        return raw;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Patient: a connection it closes is closed on purpose, not for being quiet.
        QVERIFY2(m_service.start({"--idle-timeout", "3600"}), qPrintable(m_service.log()));
        QVERIFY2(m_impatient.start({"--idle-timeout", "1"}), qPrintable(m_impatient.log()));
        TestEnvironment::useService(m_service.url(), 30000);
    }

    void otherRequestsAreAnsweredWhileLoginsAreChecked()
    {
        // Unknown names cost a password derivation too. They come from an address of their
        // own, so its failed logins hold up no one else's in this run.
        QList<RawHttpClient *> logins;
        for (int i = 0; i < 35; ++i)
            logins << client(login(QString("nobody%1").arg(i), "wrong-password"), nullptr, QHostAddress("127.0.0.2"));
        auto answeredLogins = [&] {
            return std::count_if(logins.cbegin(), logins.cend(),
                                 [](RawHttpClient *c) { return !c->answers().isEmpty(); });
        };
        // Once the service is busy with the logins, a version request goes in...
        QTRY_VERIFY_WITH_TIMEOUT(answeredLogins() > 0, AnswerMs);
        RawHttpClient *version = client(getVersion());
        QTRY_COMPARE_WITH_TIMEOUT(version->answers().size(), qsizetype(1), AnswerMs);
        QCOMPARE(envelope(version->answers().constFirst()).value("state").toString(), QString("ok"));

        QTRY_COMPARE_WITH_TIMEOUT(answeredLogins(), logins.size(), AnswerMs);
        // Those beyond what one client may have checked at once are turned away as busy.
        const QStringList refusals{"用户名或密码错误", "请求过于频繁，请稍后再试"};
        for (RawHttpClient *c : std::as_const(logins)) {
            const QString msg = envelope(c->answers().constFirst()).value("msg").toString();
            QVERIFY2(refusals.contains(msg), qPrintable(msg));
        }
        qDeleteAll(logins);
        delete version;
    }

    void answersKeepTheirOrderOnAConnection()
    {
        // A slow login, a quick question and a good login, sent back to back on one connection.
        std::unique_ptr<RawHttpClient> c(
            client(login("demo", "wrong-password") + getVersion() + login("demo", "demo1234")));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(3), AnswerMs);
        const QList<QByteArray> answers = c->answers();
        QCOMPARE(envelope(answers.at(0)).value("msg").toString(), QString("用户名或密码错误"));
        QCOMPARE(envelope(answers.at(1)).value("data").toObject().value("v").toString(), QString("1.0"));
        QCOMPARE(envelope(answers.at(2)).value("data").toObject().value("username").toString(), QString("demo"));
        QVERIFY(!c->isClosed());
    }

    void packagesAndAnswersKeepTheirOrderOnAConnection()
    {
        const QByteArray whole = "GET /packages/1001.apk HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const QByteArray part = "GET /packages/1002.apk HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=10-19\r\n\r\n";
        // A slow login first, so that everything after it is read and waits for it.
        std::unique_ptr<RawHttpClient> c(
            client(login("nobody-in-order", "wrong-password") + whole + getVersion() + part + whole + getVersion()));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(6), AnswerMs);
        // Nothing but the six answers came.
        QList<QByteArray> answers = c->answers();
        QCOMPARE(c->received().size(),
                 std::accumulate(answers.cbegin(), answers.cend(), qsizetype(0),
                                 [](qsizetype sum, const QByteArray &a) { return sum + a.size(); }));
        QCOMPARE(envelope(answers.takeFirst()).value("msg").toString(), QString("用户名或密码错误"));
        auto body = [](const QByteArray &answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); };
        // Each package is whole and the one asked for: its bytes match the digest it names.
        for (int i : {0, 3}) {
            QVERIFY(answers.at(i).startsWith("HTTP/1.1 200 "));
            const QByteArray digest = QCryptographicHash::hash(body(answers.at(i)), QCryptographicHash::Sha256);
            QVERIFY(answers.at(i).contains("\r\nRepr-Digest: sha-256=:" + digest.toBase64() + ":\r\n"));
        }
        // The same bytes both times, but for the id each request is given.
        static const QRegularExpression id(QStringLiteral("\r\nX-Request-Id: [0-9a-f]{32}\r\n"));
        QCOMPARE(QString::fromLatin1(answers.at(0)).replace(id, "\r\n"),
                 QString::fromLatin1(answers.at(3)).replace(id, "\r\n"));
        QVERIFY(answers.at(2).startsWith("HTTP/1.1 206 "));
        QCOMPARE(body(answers.at(2)).size(), 10);
        for (int i : {1, 4})
            QCOMPARE(envelope(answers.at(i)).value("data").toObject().value("v").toString(), QString("1.0"));
    }

    void aBurstOfClientsIsAllAnswered()
    {
        QList<RawHttpClient *> burst;
        for (int i = 0; i < 200; ++i)
            burst << client(getVersion());
        auto answered = [&] {
            return std::count_if(burst.cbegin(), burst.cend(),
                                 [](RawHttpClient *c) { return !c->answers().isEmpty(); });
        };
        QTRY_COMPARE_WITH_TIMEOUT(answered(), burst.size(), AnswerMs);
        for (RawHttpClient *c : std::as_const(burst)) {
            QVERIFY(c->answers().constFirst().startsWith("HTTP/1.1 200 "));
            QCOMPARE(envelope(c->answers().constFirst()).value("state").toString(), QString("ok"));
        }
        qDeleteAll(burst);
    }

    void anOversizedBodyIsRefusedBeforeItIsSent_data()
    {
        QTest::addColumn<QByteArray>("length");
        QTest::newRow("one byte over 1 MiB") << QByteArray::number(1024 * 1024 + 1);
        QTest::newRow("300 MB") << QByteArray("300000000");
        QTest::newRow("more than any integer") << QByteArray("99999999999999999999999999999");
    }

    void anOversizedBodyIsRefusedBeforeItIsSent()
    {
        QFETCH(QByteArray, length);
        // Only the head goes out: the answer must come without the body.
        std::unique_ptr<RawHttpClient> c(client("POST /index.php/Zubeka HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                "Content-Length: "
                                                + length + "\r\n\r\ndata="));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(1), AnswerMs);
        const QByteArray answer = c->answers().constFirst();
        QVERIFY(answer.contains("\r\nConnection: close\r\n"));
        QCOMPARE(envelope(answer).value("msg").toString(), QString("请求数据过大"));
        // What the client sends after that is dropped, and the service goes on serving others.
        c->send(QByteArray(256 * 1024, 'A'));
        std::unique_ptr<RawHttpClient> next(client(getVersion()));
        QTRY_COMPARE_WITH_TIMEOUT(next->answers().size(), qsizetype(1), AnswerMs);
        QCOMPARE(c->answers().size(), qsizetype(1));
    }

    // AddressSanitizer sets freed memory aside (256 MB by default) to catch late uses; where
    // memory is measured that would count as growth, so it sets aside next to nothing.
    static void keepLittleAside(ServiceProcess &measured)
    {
        QStringList asan = qEnvironmentVariable("ASAN_OPTIONS").split(':', Qt::SkipEmptyParts);
        measured.setEnvironmentValue("ASAN_OPTIONS", (asan << "quarantine_size_mb=1").join(':'));
    }

    void aHugeUploadIsCutOffNotKept()
    {
        ServiceProcess measured;
        keepLittleAside(measured);
        QVERIFY2(measured.start(), qPrintable(measured.log()));
        const qint64 before = measured.peakMemoryKiB();
        QVERIFY(before > 0);
        constexpr qint64 Upload = 1000 * 1000 * 1000;
        std::unique_ptr<RawHttpClient> c(client("POST /index.php/Zubeka HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                "Content-Length: "
                                                    + QByteArray::number(Upload) + "\r\n\r\n",
                                                &measured));
        // The client that goes on sending after its refusal is cut off long before the end.
        QVERIFY(!c->stream(Upload));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(1), AnswerMs);
        QCOMPARE(envelope(c->answers().constFirst()).value("msg").toString(), QString("请求数据过大"));
        // Kept, the upload would have taken its size; dropped, it takes a few buffers.
        const qint64 growth = measured.peakMemoryKiB() - before;
        QVERIFY2(growth < 32 * 1024, qPrintable(QString("the service grew by %1 KiB").arg(growth)));
        QVERIFY(measured.isRunning());
    }

    void downloadsNotReadHoldLittleAndHoldUpNoOne()
    {
        ServiceProcess measured;
        keepLittleAside(measured);
        QVERIFY2(measured.start(), qPrintable(measured.log()));
        const QByteArray package = "GET /packages/1001.apk HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // One whole download first: the file is made and digested before the baseline is taken.
        std::unique_ptr<RawHttpClient> first(client(package, &measured));
        QTRY_COMPARE_WITH_TIMEOUT(first->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY(first->answers().constFirst().startsWith("HTTP/1.1 200 "));
        const qint64 before = measured.residentKiB();
        QVERIFY(before > 0);

        // Clients that ask for 16 packages each and never read a byte of them.
        constexpr int Stalled = 30;
        std::vector<std::unique_ptr<QTcpSocket>> stalled;
        for (int i = 0; i < Stalled; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setReadBufferSize(1); // takes one byte off the system, then nothing more
            socket->connectToHost(measured.url().host(), quint16(measured.url().port()));
            socket->write(package.repeated(16));
            stalled.push_back(std::move(socket));
        }
        // Every one of them is being answered...
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(stalled.cbegin(), stalled.cend(),
                                             [](const auto &socket) { return socket->bytesAvailable() > 0; }),
                                 AnswerMs);
        // ...and meanwhile another client is answered too.
        std::unique_ptr<RawHttpClient> version(client(getVersion(), &measured));
        QTRY_COMPARE_WITH_TIMEOUT(version->answers().size(), qsizetype(1), AnswerMs);
        QCOMPARE(envelope(version->answers().constFirst()).value("state").toString(), QString("ok"));
        // Held whole, the replies waiting for them would take 30 × 16 packages of 2 to 4 MiB.
        const qint64 growth = measured.residentKiB() - before;
        QVERIFY2(growth < 64 * 1024, qPrintable(QString("the service grew by %1 KiB").arg(growth)));
    }

    void brokenHeadsAreRefusedAndClosed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << QByteArray("400");
        QTest::newRow("bare line feed") << QByteArray("GET / HTTP/1.1\nHost: x\r\n\r\n") << QByteArray("400");
        QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost x\r\n\r\n") << QByteArray("400");
        QTest::newRow("length not a number")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n") << QByteArray("400");
        QTest::newRow("two different lengths")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab") << QByteArray("400");
        QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << QByteArray("411");
        QTest::newRow("head too large") << "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(20 * 1024, 'x') + "\r\n\r\n"
                                        << QByteArray("431");
    }

    void brokenHeadsAreRefusedAndClosed()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        std::unique_ptr<RawHttpClient> c(client(request));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY2(c->answers().constFirst().startsWith("HTTP/1.1 " + status + ' '),
                 c->answers().constFirst().constData());
        QVERIFY(c->answers().constFirst().contains("\r\nConnection: close\r\n"));
        // And it does close, long before the service's idle time would.
        QTRY_VERIFY_WITH_TIMEOUT(c->isClosed(), AnswerMs);
        QCOMPARE(c->answers().size(), qsizetype(1));
    }

    void stalledConnectionsAreClosed_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a request line") << QByteArray("POST /index.php/Zu");
        QTest::newRow("head without its end") << QByteArray("POST /index.php/Zubeka HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        QTest::newRow("body short of its length")
            << QByteArray("POST /index.php/Zubeka HTTP/1.1\r\nContent-Length: 100\r\n\r\ndata=abc");
    }

    void stalledConnectionsAreClosed()
    {
        QFETCH(QByteArray, sent);
        std::unique_ptr<RawHttpClient> c(client(sent, &m_impatient));
        QTRY_VERIFY_WITH_TIMEOUT(c->isClosed(), AnswerMs);
        QVERIFY(c->received().isEmpty());
        QVERIFY(m_impatient.isRunning());
    }

    void aQuietConnectionIsClosedAfterItsAnswer()
    {
        std::unique_ptr<RawHttpClient> c(client(getVersion(), &m_impatient));
        QTRY_VERIFY_WITH_TIMEOUT(c->isClosed(), AnswerMs);
        QCOMPARE(c->answers().size(), qsizetype(1));
        QCOMPARE(envelope(c->answers().constFirst()).value("state").toString(), QString("ok"));
    }
};

QTEST_GUILESS_MAIN(ServiceLoadTest)
#include "tst_service_load.moc"
