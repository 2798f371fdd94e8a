// Accounts and what fresh ones can take: one address makes only a few accounts, takes only
// so many codes of a pack (across instances) and sends only so much feedback; names that
// look alike are one name, and invisible or mixed-script names are refused.
#include "ClientAddressTest.h"
#include "TestEnvironment.h"
#include "accounts/AccountOperations.h"
#include "games/GiftOperations.h"
#include "program/InfoOperations.h"

#include <QCryptographicHash>

// Checks how the service rations accounts, gift-code claims and feedback per address, and how it
// compares user names. Most tests use the one instance started in initTestCase, while the gift
// test starts its own pair on one shared database. Every registration comes from freshAddress,
// whose counter runs across all tests, so the cap one test reaches never refuses another test's
// call. addUser writes signed-in users straight into the database where a test needs many without
// registering them.
class ServiceSignupsTest : public ClientAddressTest
{
    Q_OBJECT
    TestEnvironment m_env;
    int m_nextAddress = 1;

    // A client address no other registration in this run came from.
    QString freshAddress() { return QString("127.0.9.%1").arg(m_nextAddress++); }

    // Pads the number with zeros to 32 decimal digits, so user 3 becomes 31 zeros followed by 3;
    // the claims rebuild the same token from the user number.
    static QString tokenOf(int user) { return QString("%1").arg(user, 32, 10, QLatin1Char('0')); }

    // A signed-in user straight in the database: registrations are rationed, and slow.
    static bool addUser(ServiceProcess &service, const QString &name, const QString &token)
    {
        // The salt and hash are filler bytes, so such a user acts through the session written
        // next, not a password.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Sessions hold the token's SHA-256 in hex, so a request carrying tokenOf(user) finds this
        // session.
        const QString digest = QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
        // The session insert finds the uid by username, so it needs the user row; && skips it when
        // that insert fails, and the session ends an hour after creation.
        return service.execute("INSERT INTO users (username, name_key, salt, hash, tgid, created_at)"
                               " VALUES (?, ?, ?, ?, '8999', ?)",
                               {name, name, QByteArray(16, 's'), QByteArray(32, 'h'), now})
               && service.execute("INSERT INTO sessions (token_hash, uid, created_at, expires_at)"
                                  " SELECT ?, uid, ?, ? FROM users WHERE username = ?",
                                  {digest, now, now + 3600, name});
    }

    QJsonObject registerFrom(const QString &from, const QString &name)
    {
        return call(
            from, QString("api=register&password=Fresh-Pass-1&password1=Fresh-Pass-1&tgid=8999&username=%1").arg(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.log()));
        // A composed é; the decomposed row below counts on its e plus combining acute being this
        // same name.
        QVERIFY(isOk(registerFrom(freshAddress(), "café")));
    }

    void oneAddressMakesOnlyAFewAccounts()
    {
        const QString from = freshAddress();
        // Uses up the hourly allowance from one address, each with a new name, so no refusal comes
        // from a taken name.
        for (int i = 0; i < AccountOperations::RegistrationsPerHour; ++i)
            QVERIFY(isOk(registerFrom(from, QString("newcomer%1").arg(i))));
        QVERIFY2(msg(registerFrom(from, "newcomer-too-many")).startsWith("注册过于频繁，请 "),
                 qPrintable(m_service.log()));
        // Another address is not held up.
        QVERIFY(isOk(registerFrom(freshAddress(), "newcomer-elsewhere")));
    }

    void namesThatLookAlikeAreOneName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QString taken = "该用户名已被注册";
        const QString blank = "用户名不能包含空白或看不见的字符";
        const QString format = "用户名不能包含控制字符或不可见的格式字符";
        const QString mark = "用户名中的附加符号只能跟在字母后面";
        const QString scripts = "用户名不能混用不同文字的字母";
        // Taken rows collide with the seeded demo account or with café once case, width or
        // composition is folded; each row registers from a fresh address, so the registration cap
        // never decides a row.
        QTest::newRow("capitalized") << "Demo" << taken;
        QTest::newRow("upper case") << "DEMO" << taken;
        // A Cyrillic е among Latin letters is refused for mixing scripts, while the all-Cyrillic
        // row at the end is accepted.
        QTest::newRow("Cyrillic e") << QString("d\u0435mo") << scripts;
        QTest::newRow("fullwidth") << QString("\uFF44\uFF45\uFF4D\uFF4F") << taken;
        QTest::newRow("fullwidth upper case") << QString("\uFF24\uFF25\uFF2D\uFF2F") << taken;
        QTest::newRow("no-break space inside") << QString("de\u00A0mo") << blank;
        QTest::newRow("ideographic space inside") << QString("de\u3000mo") << blank;
        QTest::newRow("combining acute at the start") << QString("\u0301demo") << mark;
        QTest::newRow("combining acute on a digit") << QString("demo1\u0301") << mark;
        QTest::newRow("marks piled up") << QString("demo\u0301\u0301\u0301\u0301") << mark;
        QTest::newRow("café decomposed, as composed") << QString("cafe\u0301") << taken;
        QTest::newRow("Hangul filler") << QString("demo\u3164") << blank;
        QTest::newRow("blank Braille pattern") << QString("\u2800demo") << blank;
        QTest::newRow("en quad") << QString("de\u2000mo") << blank;
        QTest::newRow("line separator") << QString("demo\u2028") << blank;
        QTest::newRow("paragraph separator") << QString("demo\u2029") << blank;
        QTest::newRow("right-to-left mark") << QString("demo\u200F") << format;
        // Unlike the fullwidth forms, a precomposed é does not fold to e, so this name is free.
        QTest::newRow("an accented letter is a name of its own") << QString("d\u00E9mo") << QString();
        QTest::newRow("Chinese with Latin letters") << QString("demo玩家") << QString();
        QTest::newRow("all Cyrillic") << QString("\u0434\u0435\u043C\u043E") << QString();
    }

    void namesThatLookAlikeAreOneName()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const QJsonObject reply = registerFrom(freshAddress(), name);
        QCOMPARE(msg(reply), refusal);
        if (refusal.isEmpty()) {
            // Kept as typed, for display.
            QCOMPARE(reply.value("data").toObject().value("username").toString(), name);
        }
    }

    void aNameIsShownAsTyped()
    {
        const QString from = freshAddress();
        const QJsonObject reply = registerFrom(from, "BigBoss");
        QCOMPARE(reply.value("data").toObject().value("username").toString(), QString("BigBoss"));
        QCOMPARE(login(from, "BigBoss", "Fresh-Pass-1").value("data").toObject().value("username").toString(),
                 QString("BigBoss"));
        // Differs from BigBoss only by case, so it is refused, while the stored name keeps its
        // capitals.
        QCOMPARE(msg(registerFrom(freshAddress(), "bigboss")), QString("该用户名已被注册"));
    }

    void oneAddressTakesOnlySoManyCodesOfAPack()
    {
        // Two instances on one database: the count is the database's, not an instance's.
        ServiceProcess first;
        // The first's data folder under SQLite, or none under PostgreSQL, plus its database, puts
        // the second instance on the same data.
        ServiceProcess second(first.usesPostgres() ? QString() : first.dataDir(), first.database());
        // All eight claims below come from one address and are open at the same time.
        QVERIFY2(first.start({"--max-connections-per-address", "0"}), qPrintable(first.log()));
        QVERIFY2(second.start({"--max-connections-per-address", "0"}), qPrintable(second.log()));
        // The pack expires far ahead and its 20 codes outnumber the claims, so only the
        // per-address limit can turn a claim down.
        QVERIFY(first.execute("INSERT INTO gift_packs (cardid, game, cardname, youxiaoqi) VALUES ('9902', 1,"
                              " 'harvest', '2099-12-31')"));
        for (int i = 0; i < 20; ++i)
            QVERIFY(first.execute("INSERT INTO gift_codes (cardid, code) VALUES ('9902', ?)",
                                  {QString("HARVEST-%1").arg(i)}));
        // Users 0 to 7 claim together; user 8, made by the inclusive loop, is kept for the claim
        // from another address at the end.
        constexpr int Users = 8;
        for (int user = 0; user <= Users; ++user)
            QVERIFY(addUser(first, QString("harvester%1").arg(user), tokenOf(user)));
        // Sends getcard at once and returns the client, which the caller owns and whose answers
        // arrive later.
        const auto claim = [&](const QString &from, int user, ServiceProcess *to) {
            return client(from,
                          operation(QString("api=getcard&cardid=9902&gameid=&token=%1&username=harvester%2")
                                        .arg(tokenOf(user))
                                        .arg(user)),
                          to);
        };
        // Fresh accounts from one address claim all at once, on both instances.
        QList<RawHttpClient *> claims;
        // Even users go to the first instance, odd ones to the second, all sent before any wait so
        // they race.
        for (int user = 0; user < Users; ++user)
            claims << claim("127.0.8.1", user, user % 2 ? &second : &first);
        auto answered = [&] {
            return std::count_if(claims.cbegin(), claims.cend(),
                                 [](RawHttpClient *c) { return !c->answers().isEmpty(); });
        };
        QTRY_COMPARE_WITH_TIMEOUT(answered(), claims.size(), AnswerMs);
        QStringList winners;
        for (int user = 0; user < Users; ++user) {
            const QJsonObject reply = envelope(claims.at(user)->answers().constFirst());
            if (isOk(reply)) {
                winners << QString("harvester%1").arg(user);
                continue;
            }
            QVERIFY2(msg(reply).startsWith("领取过于频繁，请 "), qPrintable(msg(reply)));
        }
        // Exactly ClaimsPerPackPerDay win across both instances, and the database agrees: that
        // many codes carry a uid.
        QCOMPARE(winners.size(), GiftOperations::ClaimsPerPackPerDay);
        QCOMPARE(first.queryValue("SELECT COUNT(*) FROM gift_codes WHERE cardid = '9902' AND uid IS NOT NULL").toInt(),
                 GiftOperations::ClaimsPerPackPerDay);
        qDeleteAll(claims);
        // A winner asking again gets the code they have; another address is not held up.
        std::unique_ptr<RawHttpClient> again(claim("127.0.8.1", winners.first().mid(9).toInt(), &second));
        QTRY_COMPARE_WITH_TIMEOUT(again->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY(isOk(envelope(again->answers().constFirst())));
        // User 8 has never claimed and asks from an address that has made no claims.
        std::unique_ptr<RawHttpClient> elsewhere(claim("127.0.8.2", Users, &first));
        QTRY_COMPARE_WITH_TIMEOUT(elsewhere->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY(isOk(envelope(elsewhere->answers().constFirst())));
    }

    // The anonymous row keeps one address, the signed-in row takes a new one per call, so the cap
    // must follow the address in one and the user in the other.
    void feedbackIsRationed_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("oneAddress");
        QTest::newRow("anonymous, from one address") << false << true;
        QTest::newRow("one user, from many addresses") << true << false;
    }

    void feedbackIsRationed()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, oneAddress);
        QString params = "api=my_jianyi&content=%1&mobile=&qq=12345678&tgid=8999&token=&username=";
        if (signedIn) {
            const QString from = freshAddress();
            QVERIFY(isOk(registerFrom(from, "critic1")));
            const QString token
                = login(from, "critic1", "Fresh-Pass-1").value("data").toObject().value("token").toString();
            params = "api=my_jianyi&content=%1&mobile=&qq=12345678&tgid=8999&token=" + token + "&username=critic1";
        }
        const QString text = "The H5 snake game is great fun, thanks!";
        const QString address = freshAddress();
        auto from = [&] { return oneAddress ? address : freshAddress(); };
        for (int i = 0; i < InfoOperations::FeedbackPerHour; ++i)
            QVERIFY(isOk(call(from(), params.arg(QString::fromLatin1(QUrl::toPercentEncoding(text))))));
        // One request past the allowance is refused, even when it comes from an address never seen
        // before.
        QVERIFY2(msg(call(from(), params.arg(QString::fromLatin1(QUrl::toPercentEncoding(text)))))
                     .startsWith("反馈过于频繁，请 "),
                 qPrintable(m_service.log()));
        QCOMPARE(m_service.queryValue("SELECT COUNT(*) FROM feedback WHERE content = ?", {text}).toInt(),
                 InfoOperations::FeedbackPerHour);
        // Both rows send the same text, so clearing the table keeps the first row's entries out of
        // the second row's count.
        QVERIFY(m_service.execute("DELETE FROM feedback"));
    }
};

QTEST_GUILESS_MAIN(ServiceSignupsTest)
#include "tst_service_signups.moc"
