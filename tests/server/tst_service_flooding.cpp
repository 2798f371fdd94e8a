// Flooding: one client cannot starve the others' logins, trickling and piled-up connections
// are cut or waited out, bodies and feedback are bounded, and the log cannot be forged.
#include "ClientAddressTest.h"
#include "TestEnvironment.h"

class ServiceFloodingTest : public ClientAddressTest
{
    Q_OBJECT
    TestEnvironment m_env;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_service.start({"--request-timeout", "2", "--idle-timeout", "3600"}), qPrintable(m_service.log()));
    }

    void oneClientCannotHoldUpEveryoneElsesLogin()
    {
        QVERIFY(!registered("127.0.1.12", "patient1", "Patient-Pass-1").isEmpty());
        QList<RawHttpClient *> flood;
        for (int i = 0; i < 35; ++i)
            flood << client("127.0.1.11",
                            operation(QString("api=login&password=wrong&tgid=8999&username=flood%1").arg(i)));
        // Another client's login goes through while the flood is on...
        QVERIFY(isOk(login("127.0.1.12", "patient1", "Patient-Pass-1")));
        auto answered = [&] {
            return std::count_if(flood.cbegin(), flood.cend(),
                                 [](RawHttpClient *c) { return !c->answers().isEmpty(); });
        };
        QTRY_COMPARE_WITH_TIMEOUT(answered(), flood.size(), AnswerMs);
        // ...and the flooding client is told to wait for what it has in the queue.
        int busy = 0;
        for (RawHttpClient *c : std::as_const(flood)) {
            const QString text = msg(envelope(c->answers().constFirst()));
            QVERIFY2(text == "用户名或密码错误" || text == "请求过于频繁，请稍后再试", qPrintable(text));
            busy += text == "请求过于频繁，请稍后再试" ? 1 : 0;
        }
        QVERIFY(busy > 0);
        qDeleteAll(flood);
    }

    void tricklingRequestsAreCut_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("drip");
        QTest::newRow("a head, a line at a time")
            << QByteArray("POST /index.php/Zubeka HTTP/1.1\r\n") << QByteArray("X-Filler: x\r\n");
        QTest::newRow("a body, a byte at a time")
            << QByteArray("POST /index.php/Zubeka HTTP/1.1\r\nContent-Length: 4000\r\n\r\n") << QByteArray("A");
    }

    void tricklingRequestsAreCut()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, drip);
        // Each piece comes well within the idle time; the whole never comes within the request time.
        std::unique_ptr<RawHttpClient> c(client("127.0.1.13", start));
        QTimer dripping;
        connect(&dripping, &QTimer::timeout, c.get(), [&] { c->send(drip); });
        dripping.start(200);
        QTRY_VERIFY_WITH_TIMEOUT(c->isClosed(), AnswerMs);
        QVERIFY(c->received().isEmpty());
        QVERIFY(m_service.isRunning());
    }

    void oneAddressCannotHoldEveryConnection()
    {
        ServiceProcess service;
        QVERIFY2(service.start({"--max-connections-per-address", "4", "--idle-timeout", "3600"}),
                 qPrintable(service.log()));
        const QByteArray version = operation("api=getversion&tgid=8999&type=2");
        QList<RawHttpClient *> held;
        for (int i = 0; i < 4; ++i) {
            held << client("127.0.1.14", version, &service);
            QTRY_COMPARE_WITH_TIMEOUT(held.last()->answers().size(), qsizetype(1), AnswerMs);
        }
        std::unique_ptr<RawHttpClient> fifth(client("127.0.1.14", version, &service));
        QTRY_VERIFY_WITH_TIMEOUT(fifth->isClosed(), AnswerMs);
        QVERIFY(!fifth->received().contains("HTTP/1.1 200 "));
        // Others are served, and so is that address once it lets a connection go.
        QVERIFY(isOk(call("127.0.1.15", "api=getversion&tgid=8999&type=2", &service)));
        delete held.takeFirst();
        QVERIFY(isOk(onceAllowed([&] { return call("127.0.1.14", "api=getversion&tgid=8999&type=2", &service); })));
        qDeleteAll(held);
    }

    void runningOutOfDescriptorsPausesUntilOneFrees()
    {
        ServiceProcess service;
        service.setFileLimit(160);
        QVERIFY2(service.start({"--max-connections-per-address", "0", "--idle-timeout", "3600"}),
                 qPrintable(service.log()));
        // More connections than it has descriptors for, all left open.
        QList<RawHttpClient *> piled;
        for (int i = 0; i < 200; ++i)
            piled << client("127.0.1.16", {}, &service);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(piled.cbegin(), piled.cend(), [](RawHttpClient *c) { return c->isConnected(); }), AnswerMs);
        std::unique_ptr<RawHttpClient> asking(
            client("127.0.1.17", operation("api=getversion&tgid=8999&type=2"), &service));
        // Once most of them go, the one waiting is answered. The service first hears of 150
        // closed connections, which on a machine busy with other tests can take long: the wait
        // only ends a broken run.
        for (int i = 0; i < 150; ++i)
            delete piled.takeFirst();
        QTRY_COMPARE_WITH_TIMEOUT(asking->answers().size(), qsizetype(1), 3 * AnswerMs);
        QVERIFY(isOk(envelope(asking->answers().constFirst())));
        QVERIFY(service.isRunning());
        qDeleteAll(piled);
    }

    void bodiesAreBoundedByTheLargestEnvelope()
    {
        // The largest parameter text a client sends: 1023 bytes with its sign ("&sign=" and 32 digits).
        QString text = "api=getversion&tgid=8999&type=2&pad=";
        text += QString(1023 - 38 - text.size(), 'x');
        const QJsonObject largest = call("127.0.1.18", text);
        QVERIFY2(isOk(largest), qPrintable(msg(largest)));
        // A body twice as large as any envelope can be is refused for its size.
        const QJsonObject huge = [&] {
            std::unique_ptr<RawHttpClient> c(
                client("127.0.1.18", RawHttpClient::post("data=" + QByteArray(16 * 1024, 'A'))));
            return QTest::qWaitFor([&] { return !c->answers().isEmpty(); }, AnswerMs)
                       ? envelope(c->answers().constFirst())
                       : QJsonObject();
        }();
        QCOMPARE(msg(huge), QString("请求数据过大"));
    }

    void feedbackIsBounded_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("500 characters") << 500 << QString();
        QTest::newRow("501 characters") << 501 << "意见反馈不能超过500个字符";
    }

    void feedbackIsBounded()
    {
        QFETCH(int, characters);
        QFETCH(QString, refusal);
        const QJsonObject reply
            = call("127.0.1.19", QString("api=my_jianyi&content=%1&mobile=&qq=12345678&tgid=8999&token=&username=")
                                     .arg(QString(characters, 'a')));
        QCOMPARE(msg(reply), refusal);
        QCOMPARE(isOk(reply), refusal.isEmpty());
    }

    void theLogCannotBeForged()
    {
        // A line feed, a terminal escape, a right-to-left override, and placeholders for arg().
        const QByteArray path = "/x%0Aforged%1B%E2%80%AEdesrever%251";
        std::unique_ptr<RawHttpClient> c(client("127.0.1.20", "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY(m_service.logCaughtUp());
        const QString log = m_service.log();
        // The path is written as it was sent: no new line, no terminal escape, no reversed text,
        // no filled-in placeholder.
        QVERIFY2(log.contains("GET " + path + " 404 "), qPrintable(log));
        QVERIFY(!log.contains("\nforged"));
        QVERIFY(!log.contains(QChar(0x1b)));
        QVERIFY(!log.contains(QChar(0x202e)));
    }
};

QTEST_GUILESS_MAIN(ServiceFloodingTest)
#include "tst_service_flooding.moc"
