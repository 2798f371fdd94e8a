// Guessing and flooding: password and code guesses are slowed and counted in the database,
// SMS codes are rationed, one client cannot starve the others' logins, trickling and piled-up
// connections are cut, bodies and feedback are bounded, the log cannot be forged, and
// sessions end. Each test function speaks from client addresses of its own (any 127.x.y.z
// is this machine), so the limits one of them reaches hold up no other.
#include "RawHttpClient.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class ServiceAbuseTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    ServiceProcess m_service;

    static constexpr int AnswerMs = 120000; // ends a broken run only
    static constexpr int ThrottleMinute = 5; // seconds

    static QJsonObject envelope(const QByteArray &answer)
    {
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }

    RawHttpClient *client(const QString &from, const QByteArray &request = {}, ServiceProcess *service = nullptr)
    {
        auto *raw = new RawHttpClient(this);
        raw->connectTo((service ? service : &m_service)->url(), QHostAddress(from));
        if (!request.isEmpty())
            raw->send(request);
        return raw;
    }

    static QByteArray operation(const QString &paramText)
    {
        return RawHttpClient::post(RawHttpClient::envelopeBody(paramText));
    }

    // One operation from a client address, and its reply envelope (empty when none came).
    QJsonObject call(const QString &from, const QString &paramText, ServiceProcess *service = nullptr)
    {
        std::unique_ptr<RawHttpClient> c(client(from, operation(paramText), service));
        if (!QTest::qWaitFor([&] { return !c->answers().isEmpty(); }, AnswerMs))
            return {};
        return envelope(c->answers().constFirst());
    }

    static QString msg(const QJsonObject &reply) { return reply.value("msg").toString(); }
    static bool isOk(const QJsonObject &reply) { return reply.value("state").toString() == QLatin1String("ok"); }

    QJsonObject login(const QString &from, const QString &name, const QString &password,
                      ServiceProcess *service = nullptr)
    {
        return call(from, QString("api=login&password=%1&tgid=8999&username=%2").arg(password, name), service);
    }

    // The token of a new account.
    QString registered(const QString &from, const QString &name, const QString &password)
    {
        return call(from, QString("api=register&password=%1&password1=%1&tgid=8999&username=%2").arg(password, name))
            .value("data")
            .toObject()
            .value("token")
            .toString();
    }

    // Repeats `ask` until its reply is ok (a limit may hold it back for a throttle minute); that reply.
    QJsonObject onceAllowed(const std::function<QJsonObject()> &ask)
    {
        QJsonObject reply;
        (void)QTest::qWaitFor(
            [&] {
                reply = ask();
                return isOk(reply);
            },
            AnswerMs);
        return reply;
    }

    QJsonObject askBindCode(const QString &from, const QString &mobile)
    {
        return call(from, QString("api=getVeriCode&mobile=%1&tgid=8999&username=").arg(mobile));
    }

    static QString masked(const QString &mobile) { return mobile.left(3) + "****" + mobile.mid(7); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_service.start({"--throttle-minute", QString::number(ThrottleMinute), "--request-timeout", "2",
                                  "--idle-timeout", "3600"}),
                 qPrintable(m_service.log()));
    }

    void failedLoginsSlowDownGuessing()
    {
        QVERIFY(!registered("127.0.1.1", "guessed1", "Right-Pass-1").isEmpty());
        // A few wrong passwords are only wrong...
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(msg(login("127.0.1.1", "guessed1", QString("wrong-%1").arg(i))), QString("用户名或密码错误"));
        // ...then the account waits, from any address, even with the right password...
        QCOMPARE(msg(login("127.0.1.2", "guessed1", "Right-Pass-1")), QString("尝试次数过多，请 1 分钟后再试"));
        // ...and once the delay is over, the right password works.
        QVERIFY(isOk(onceAllowed([&] { return login("127.0.1.2", "guessed1", "Right-Pass-1"); })));
    }

    void aBlockNeverOutlastsTheCap()
    {
        // An account guessed at all day long: its failures as the database would hold them.
        QVERIFY(m_service.execute("INSERT INTO login_failures (scope, subject, failures, last_failure, blocked_until)"
                                  " VALUES ('account', 'besieged', 100, ?, 0)",
                                  {QDateTime::currentSecsSinceEpoch()}));
        QCOMPARE(msg(login("127.0.1.3", "besieged", "another-guess")), QString("用户名或密码错误"));
        QCOMPARE(msg(login("127.0.1.3", "besieged", "another-guess")), QString("尝试次数过多，请 15 分钟后再试"));
    }

    void oneAddressGuessingManyNamesIsSlowed()
    {
        // An address that has failed on many names so far (as the database would hold it).
        QVERIFY(m_service.execute("INSERT INTO login_failures (scope, subject, failures, last_failure, blocked_until)"
                                  " VALUES ('address', '127.0.1.4', 20, ?, 0)",
                                  {QDateTime::currentSecsSinceEpoch()}));
        QVERIFY(!registered("127.0.1.5", "bystander", "Bystander-1").isEmpty());
        QCOMPARE(msg(login("127.0.1.4", "name-21", "guess")), QString("用户名或密码错误"));
        QCOMPARE(msg(login("127.0.1.4", "bystander", "Bystander-1")), QString("尝试次数过多，请 1 分钟后再试"));
        // Its block is its own: the account itself is not blocked for others.
        QVERIFY(isOk(login("127.0.1.5", "bystander", "Bystander-1")));
    }

    void smsCodesAreRationed()
    {
        // One phone: one code a minute.
        QVERIFY(isOk(askBindCode("127.0.1.6", "13900000001")));
        QCOMPARE(msg(askBindCode("127.0.1.7", "13900000001")), QString("验证码发送过于频繁，请 1 分钟后再试"));
        QVERIFY(isOk(onceAllowed([&] { return askBindCode("127.0.1.7", "13900000001"); })));
        // One address: a few a minute, whatever the phones.
        for (const QString &mobile : {"13900000011", "13900000012", "13900000013"})
            QVERIFY(isOk(askBindCode("127.0.1.8", mobile)));
        QCOMPARE(msg(askBindCode("127.0.1.8", "13900000014")), QString("验证码发送过于频繁，请 1 分钟后再试"));
    }

    void codeTriesOutlastANewCode()
    {
        const QString token = registered("127.0.1.9", "binder1", "Binder-Pass-1");
        QVERIFY(!token.isEmpty());
        const QString mobile = "13900000021";
        const auto bind = [&](const QString &code) {
            return call("127.0.1.9",
                        QString("api=user_bound_mobile&code=%1&mobile=%2&tgid=8999&token=%3&username=binder1")
                            .arg(code, mobile, token));
        };
        QVERIFY(isOk(askBindCode("127.0.1.9", mobile)));
        QString code = m_service.smsCode(masked(mobile));
        const QString wrong = code == "000000" ? "111111" : "000000";
        for (int i = 0; i < 5; ++i)
            QCOMPARE(msg(bind(wrong)), QString("验证码错误"));
        QVERIFY(msg(bind(code)).startsWith("验证码错误次数过多，请 "));
        // A new code brings no new tries.
        QVERIFY(isOk(onceAllowed([&] { return askBindCode("127.0.1.9", mobile); })));
        code = m_service.smsCode(masked(mobile));
        QVERIFY(msg(bind(code)).startsWith("验证码错误次数过多，请 "));
    }

    void codesAreKeptUnderSaltsOfTheirOwn()
    {
        QStringList codes;
        for (const QString &mobile : {"13900000031", "13900000032"}) {
            QVERIFY(isOk(askBindCode("127.0.1.10", mobile)));
            codes << m_service.smsCode(masked(mobile));
        }
        const auto sha256 = [](const QString &text) {
            return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
        };
        QSet<QByteArray> salts;
        for (int i = 0; i < 2; ++i) {
            const QString target = i == 0 ? "13900000031" : "13900000032";
            const QByteArray salt
                = m_service.queryValue("SELECT salt FROM verification_codes WHERE target = ?", {target}).toByteArray();
            const QString kept
                = m_service.queryValue("SELECT code_hash FROM verification_codes WHERE target = ?", {target})
                      .toString();
            QCOMPARE(salt.size(), 16);
            salts.insert(salt);
            QCOMPARE(kept, sha256(QString::fromLatin1(salt.toHex()) + codes.at(i)));
            // Not a digest of six digits alone, which a table of a million entries would undo.
            QVERIFY(kept != sha256(codes.at(i)));
            QVERIFY(kept != sha256("bind" + target + codes.at(i)));
        }
        QCOMPARE(salts.size(), 2);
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
        // Once most of them go, the one waiting is answered.
        for (int i = 0; i < 150; ++i)
            delete piled.takeFirst();
        QTRY_COMPARE_WITH_TIMEOUT(asking->answers().size(), qsizetype(1), AnswerMs);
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
        const QByteArray path = "/x%0Aforged%1B[31m%254%1";
        std::unique_ptr<RawHttpClient> c(client("127.0.1.20", "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(c->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY(m_service.logCaughtUp());
        const QString log = m_service.log();
        // The path is written as it was sent: no new line, no terminal escape, no filled-in placeholder.
        QVERIFY2(log.contains("GET " + path + " 404 "), qPrintable(log));
        QVERIFY(!log.contains("\nforged"));
        QVERIFY(!log.contains(QChar(0x1b)));
    }

    void tokensEnd()
    {
        ServiceProcess service;
        QVERIFY2(service.start({"--session-lifetime", "5"}), qPrintable(service.log()));
        const QString token
            = login("127.0.1.21", "demo", "demo1234", &service).value("data").toObject().value("token").toString();
        QVERIFY(!token.isEmpty());
        const auto mine = [&] {
            return call("127.0.1.21", QString("api=mycardstrlist&tgid=8999&token=%1&username=demo").arg(token),
                        &service);
        };
        QVERIFY(isOk(mine()));
        QJsonObject reply;
        QVERIFY(QTest::qWaitFor(
            [&] {
                reply = mine();
                return !isOk(reply);
            },
            AnswerMs));
        QCOMPARE(msg(reply), QString("登录已失效，请重新登录"));
    }

    void everyLoginDoesNotAddASessionForEver()
    {
        QVERIFY(!registered("127.0.1.22", "traveller", "Travel-Pass-1").isEmpty());
        QStringList tokens;
        for (int i = 0; i < 12; ++i)
            tokens
                << login("127.0.1.22", "traveller", "Travel-Pass-1").value("data").toObject().value("token").toString();
        QVERIFY(!tokens.contains(QString()));
        QCOMPARE(m_service
                     .queryValue("SELECT COUNT(*) FROM sessions s JOIN users u ON u.uid = s.uid"
                                 " WHERE u.username = 'traveller'")
                     .toInt(),
                 10);
        const auto mine = [&](const QString &token) {
            return call("127.0.1.22", QString("api=mycardstrlist&tgid=8999&token=%1&username=traveller").arg(token));
        };
        // The oldest are the ones gone.
        QCOMPARE(msg(mine(tokens.first())), QString("登录已失效，请重新登录"));
        QVERIFY(isOk(mine(tokens.last())));
    }
};

QTEST_GUILESS_MAIN(ServiceAbuseTest)
#include "tst_service_abuse.moc"
