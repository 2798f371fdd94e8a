// Guessing: failed logins slow further ones down per account and address, per account and
// per address, up to a cap, however many are sent at once; the owner passes a block on the
// whole account; wrong old passwords count with them;
// SMS codes are rationed per phone and per address, their tries outlast a new code, and
// they are kept under salts of their own; tokens end and a user's oldest sessions go.
#include "ClientAddressTest.h"
#include "TestEnvironment.h"
#include "accounts/PasswordWork.h"
#include "accounts/Throttles.h"

#include <QCryptographicHash>

class ServiceGuessingTest : public ClientAddressTest
{
    Q_OBJECT
    TestEnvironment m_env;
    QString m_otherToken; // a token of an account of no test's concern

private Q_SLOTS:
    void initTestCase()
    {
        // Seconds for minutes: the limits' waits end within a test.
        QVERIFY2(m_service.start({"--throttle-minute", "5"}), qPrintable(m_service.log()));
        m_otherToken = registered("127.0.3.10", "bystander2", "Bystander-2");
        QVERIFY(!m_otherToken.isEmpty());
    }

    void failedLoginsSlowDownGuessing()
    {
        QVERIFY(!registered("127.0.1.1", "guessed1", "Right-Pass-1").isEmpty());
        // A few wrong passwords are only wrong...
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(msg(login("127.0.1.1", "guessed1", QString("wrong-%1").arg(i))), QString("用户名或密码错误"));
        // ...then that address waits, even with the right password...
        QCOMPARE(msg(login("127.0.1.1", "guessed1", "Right-Pass-1")), QString("尝试次数过多，请 1 分钟后再试"));
        // ...while the owner, elsewhere, is not held up by it...
        QVERIFY(isOk(login("127.0.1.2", "guessed1", "Right-Pass-1")));
        // ...and once the delay is over, the right password works there too.
        QVERIFY(isOk(onceAllowed([&] { return login("127.0.1.1", "guessed1", "Right-Pass-1"); })));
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

    void parallelGuessesGetNoMoreAnswersThanSequentialOnes_data()
    {
        QTest::addColumn<int>("instances");
        QTest::addColumn<int>("addresses");
        QTest::addColumn<int>("answers"); // password checks made, as if the guesses came one by one
        // Each address sends as many at once as it may have checked at once on each instance.
        QTest::newRow("one address, two instances") << 2 << 1 << Throttles::FreePairFailures + 1;
        QTest::newRow("ten addresses, one instance") << 1 << 10 << Throttles::FreeAccountFailures + 1;
        QTest::newRow("ten addresses, two instances") << 2 << 10 << Throttles::FreeAccountFailures + 1;
    }

    void parallelGuessesGetNoMoreAnswersThanSequentialOnes()
    {
        QFETCH(int, instances);
        QFETCH(int, addresses);
        QFETCH(int, answers);
        // Minutes of an hour: the first block outlasts the burst however slow the machine.
        ServiceProcess first;
        ServiceProcess second(first.usesPostgres() ? QString() : first.dataDir(), first.database());
        QVERIFY2(first.start({"--throttle-minute", "3600"}), qPrintable(first.log()));
        if (instances == 2)
            QVERIFY2(second.start({"--throttle-minute", "3600"}), qPrintable(second.log()));
        QList<RawHttpClient *> guesses;
        for (int a = 0; a < addresses; ++a) {
            for (int i = 0; i < PasswordWork::PerClient * instances; ++i)
                guesses << client(
                    QString("127.0.2.%1").arg(a + 1),
                    operation(QString("api=login&password=guess-%1-%2&tgid=8999&username=raced").arg(a).arg(i)),
                    i % instances ? &second : &first);
        }
        auto answered = [&] {
            return std::count_if(guesses.cbegin(), guesses.cend(),
                                 [](RawHttpClient *c) { return !c->answers().isEmpty(); });
        };
        // Some 26 derivations on a busy machine: more room than one answer needs (twice it
        // still leaves QTRY's second wait within Qt Test's five minutes).
        QTRY_COMPARE_WITH_TIMEOUT(answered(), guesses.size(), 2 * AnswerMs);
        int checked = 0;
        for (RawHttpClient *c : std::as_const(guesses)) {
            const QString text = msg(envelope(c->answers().constFirst()));
            QVERIFY2(text == "用户名或密码错误" || text.startsWith("尝试次数过多，请 "), qPrintable(text));
            checked += text == "用户名或密码错误" ? 1 : 0;
        }
        QCOMPARE(checked, answers);
        qDeleteAll(guesses);
    }

    void theOwnerPassesABlockOnTheWholeAccount_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("token"); // "own": one of the account's; "other": another account's
        QTest::addColumn<bool>("passes");
        QTest::newRow("an address never used") << "127.0.3.2"
                                               << "" << false;
        QTest::newRow("an address logged in from before") << "127.0.3.1"
                                                          << "" << true;
        QTest::newRow("with a token of the account") << "127.0.3.3"
                                                     << "own" << true;
        QTest::newRow("with a token of another account") << "127.0.3.4"
                                                         << "other" << false;
    }

    void theOwnerPassesABlockOnTheWholeAccount()
    {
        QFETCH(QString, from);
        QFETCH(QString, token);
        QFETCH(bool, passes);
        const QString name = "owner" + from.section('.', 3);
        QVERIFY(!registered("127.0.3.1", name, "Owner-Pass-1").isEmpty());
        const QString own = login("127.0.3.1", name, "Owner-Pass-1").value("data").toObject().value("token").toString();
        QVERIFY(!own.isEmpty());
        // Guesses from everywhere have blocked the whole account for long (as the database would hold it).
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(m_service.execute("INSERT INTO login_failures (scope, subject, failures, last_failure, blocked_until)"
                                  " VALUES ('account', ?, 100, ?, ?)",
                                  {name, now, now + 3600}));
        const QString sent = token == "own" ? own : token == "other" ? m_otherToken : QString();
        const QJsonObject reply
            = call(from, QString("api=login&password=Owner-Pass-1&tgid=8999&token=%1&username=%2").arg(sent, name));
        QVERIFY2(isOk(reply) == passes, qPrintable(msg(reply)));
        if (!passes)
            QVERIFY2(msg(reply).startsWith("尝试次数过多，请 "), qPrintable(msg(reply)));
    }

    void wrongOldPasswordsCountAsFailedLogins()
    {
        const QString token = registered("127.0.3.9", "changer1", "Change-Pass-1");
        QVERIFY(!token.isEmpty());
        const auto change = [&](const QString &old) {
            return msg(call("127.0.3.9", QString("api=modify_pwd&oldpassword=%1&password=Change-Pass-2&tgid=8999"
                                                 "&token=%2&username=changer1")
                                             .arg(old, token)));
        };
        for (int i = 0; i <= Throttles::FreePairFailures; ++i)
            QCOMPARE(change(QString("guess-%1").arg(i)), QString("当前密码错误"));
        QCOMPARE(change("Change-Pass-1"), QString("尝试次数过多，请 1 分钟后再试"));
        // One count: the login from there waits as well.
        QCOMPARE(msg(login("127.0.3.9", "changer1", "Change-Pass-1")), QString("尝试次数过多，请 1 分钟后再试"));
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
