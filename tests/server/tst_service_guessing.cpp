// Guessing: failed logins slow further ones down per account and per address, up to a cap;
// SMS codes are rationed per phone and per address, their tries outlast a new code, and
// they are kept under salts of their own; tokens end and a user's oldest sessions go.
#include "ClientAddressTest.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>

class ServiceGuessingTest : public ClientAddressTest
{
    Q_OBJECT
    TestEnvironment m_env;

private Q_SLOTS:
    void initTestCase()
    {
        // Seconds for minutes: the limits' waits end within a test.
        QVERIFY2(m_service.start({"--throttle-minute", "5"}), qPrintable(m_service.log()));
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

QTEST_GUILESS_MAIN(ServiceGuessingTest)
#include "tst_service_guessing.moc"
