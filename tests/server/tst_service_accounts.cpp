// Accounts and gift packs end to end through the client's own operations, the service's
// rules and refusals, and proof that no password or token is kept or logged in clear.
#include "RawHttpClient.h"
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "service/ServerController.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using SC = ServerController;

class ServiceAccountsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Started once in initTestCase with a one-second throttle minute; its data outlives each test
    // function.
    ServiceProcess m_service;
    // Filled by registerUser, remember and explicit appends before an operation is sent, so
    // secrets of refused or failed requests are scanned as well.
    QStringList m_secrets; // every password and token seen, for the secret scan

    // Each reply is the service's envelope object, with "state" ("ok" or "error"), "msg" and,
    // where present, "data".
    static QJsonObject call(const ServiceCall::Operation &operation) { return ServiceCall::run(operation); }
    static QString state(const QJsonObject &reply) { return reply.value("state").toString(); }
    static QString msg(const QJsonObject &reply) { return reply.value("msg").toString(); }

    // Registers by passing the password as both password and confirmation. The password is
    // recorded before the request, so it is scanned even if registration is refused.
    QJsonObject registerUser(const QString &name, const QString &password)
    {
        m_secrets << password;
        QJsonObject reply;
        // This address makes only a few accounts an hour (a minute of seconds here): the
        // next is made once it may be.
        (void)QTest::qWaitFor(
            [&] {
                reply = call([&](SuccessBlock ok, FailureBlock fail) {
                    SC::regWithUsername(name, password, password, nullptr, ok, fail);
                });
                // Only a rate refusal keeps the wait going; success or any other refusal ends it.
                // After 120 s the last rate refusal is returned, because the qWaitFor result is
                // dropped.
                return !msg(reply).startsWith(QStringLiteral("注册过于频繁"));
            },
            120000);
        remember(reply);
        return reply;
    }

    // An operation from a client address of the test's choosing (any 127.x.y.z is this
    // machine): accounts and claims from one address are rationed.
    QJsonObject from(const QString &address, const QString &paramText)
    {
        // Bypasses ServerController so the source address can be picked; waits at most 60 s for
        // the exchange.
        const QJsonObject reply = RawHttpClient::exchange(
            m_service.url(), QHostAddress(address), RawHttpClient::post(RawHttpClient::envelopeBody(paramText)), 60000);
        remember(reply);
        return reply;
    }

    QJsonObject login(const QString &name, const QString &password)
    {
        const QJsonObject reply = call(
            [&](SuccessBlock ok, FailureBlock fail) { SC::loginWithUsername(name, password, nullptr, ok, fail); });
        remember(reply);
        return reply;
    }

    // A token of the account, registering it first unless an earlier test function did:
    // each test function makes the accounts it needs, whatever ran before it.
    QString signIn(const QString &name, const QString &password)
    {
        // A name already taken is logged into with the same password. Any other refusal returns
        // that reply's token, which is empty, so callers must check for emptiness.
        QJsonObject reply = registerUser(name, password);
        if (msg(reply) == QStringLiteral("该用户名已被注册"))
            reply = login(name, password);
        return reply.value("data").toObject().value("token").toString();
    }

    // Asks for a recovery code for the account until one is sent: its phone may just have had
    // one, and gets one a minute (a second here).
    static bool codeSent(const QString &name)
    {
        // Latched so that, once one request in the loop succeeds, no further code request is made.
        // Returns false if none succeeds within 60 s.
        bool sent = false;
        return QTest::qWaitFor(
            [&] {
                sent = sent || state(call([&](SuccessBlock ok, FailureBlock fail) {
                                   SC::getCode(name, QString(), nullptr, ok, fail);
                               })) == QLatin1String("ok");
                return sent;
            },
            60000);
    }

    void remember(const QJsonObject &reply)
    {
        // Replies without a data.token, such as refusals, add nothing.
        const QString token = reply.value("data").toObject().value("token").toString();
        if (!token.isEmpty())
            m_secrets << token;
    }

    // Claims from platform "2". An empty gameid is still sent as it is; later tests rely on a
    // claim by cardid alone.
    static QJsonObject claim(const QString &user, const QString &token, const QString &cardid, const QString &gameid)
    {
        return ServiceCall::run([=](SuccessBlock ok, FailureBlock fail) {
            SC::getGift("2", user, token, cardid, gameid, nullptr, ok, fail);
        });
    }

    // Returns data.list, or an empty array when the reply has none. Page 0 asks for every pack
    // matching the filter; a page past the end gives an empty list.
    static QJsonArray giftPage(const QString &gameid, const QString &name, int page)
    {
        return ServiceCall::run([=](SuccessBlock ok, FailureBlock fail) {
                   SC::getGiftList("2", gameid, name, page, nullptr, ok, fail);
               })
            .value("data")
            .toObject()
            .value("list")
            .toArray();
    }

private Q_SLOTS:
    // The service must run, and its URL must be handed to TestEnvironment, before any
    // ServerController operation here.
    void initTestCase()
    {
        // Seconds for minutes: a phone may get its next code a second after the last.
        QVERIFY2(m_service.start({"--throttle-minute", "1"}), qPrintable(m_service.log()));
        TestEnvironment::useService(m_service.url(), 30000);
        // The seeded demo account's password. accountOperationsCheckTheToken uses it as an old
        // password, and the recovery tests later replace it.
        m_secrets << "demo1234";
    }

    void accountFlowEndToEnd()
    {
        const QJsonObject registered = registerUser("player1", "Secret-Pass-9731");
        QCOMPARE(state(registered), QString("ok"));
        // Tokens are exactly 32 lowercase hex digits.
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$")
                    .match(registered.value("data").toObject()["token"].toString())
                    .hasMatch());
        QCOMPARE(registered.value("data").toObject()["username"].toString(), QString("player1"));
        QCOMPARE(registered.value("data").toObject()["tgid"].toString(), QString("8999"));

        const QJsonObject loggedIn = login("player1", "Secret-Pass-9731");
        QCOMPARE(state(loggedIn), QString("ok"));
        const QString token = loggedIn.value("data").toObject()["token"].toString();
        // Each login starts a new session rather than reusing the one registration made.
        QVERIFY(token != registered.value("data").toObject()["token"].toString());

        // The first pack of page 1, taken from the live list rather than hard-coded ids.
        const QJsonObject pack = giftPage("", "", 1).first().toObject();
        const QJsonObject first = claim("player1", token, pack["cardid"].toString(), pack["gameid"].toString());
        QCOMPARE(state(first), QString("ok"));
        const QString code = first.value("data").toObject()["card"].toString();
        QVERIFY(!code.isEmpty());
        // Claiming again gives back the same code, not a second one and not a refusal.
        QCOMPARE(claim("player1", token, pack["cardid"].toString(), pack["gameid"].toString())
                     .value("data")
                     .toObject()["card"]
                     .toString(),
                 code);

        const QJsonArray mine = call([&](SuccessBlock ok, FailureBlock fail) {
                                    SC::getMyGiftList("2", "player1", token, nullptr, ok, fail);
                                })
                                    .value("data")
                                    .toArray();
        // Two claims of one pack leave a single entry in the user's list.
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine[0]["card"].toString(), code);
        QCOMPARE(mine[0]["cardname"].toString(), pack["cardname"].toString());

        m_secrets << "Fresh-Pass-4420";
        QCOMPARE(state(call([&](SuccessBlock ok, FailureBlock fail) {
                     // The new password comes before the old one in changePassword's arguments.
                     SC::changePassword("player1", "Fresh-Pass-4420", "Secret-Pass-9731", token, nullptr, ok, fail);
                 })),
                 QString("ok"));
        // A changed password ends the old sessions and the old password.
        QCOMPARE(msg(call([&](SuccessBlock ok, FailureBlock fail) {
                     SC::getMyGiftList("2", "player1", token, nullptr, ok, fail);
                 })),
                 QString("登录已失效，请重新登录"));
        // The old password now fails as an ordinary wrong password.
        QCOMPARE(msg(login("player1", "Secret-Pass-9731")), QString("用户名或密码错误"));
        QCOMPARE(state(login("player1", "Fresh-Pass-4420")), QString("ok"));
    }

    // Every row must be refused with state "error" and exactly this message. Rows that would
    // succeed belong in other tests.
    void registrationRules_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("password1");
        QTest::addColumn<QString>("msg");
        QTest::newRow("passwords differ") << "newbie"
                                          << "abcdef1"
                                          << "abcdef2"
                                          << "两次输入的密码不一致";
        QTest::newRow("password too short") << "newbie"
                                            << "abc"
                                            << "abc"
                                            << "密码长度应为6到20个字符";
        QTest::newRow("empty name") << ""
                                    << "abcdef1"
                                    << "abcdef1"
                                    << "请输入用户名";
        // A null QString, as opposed to the empty string in the row above; both must be refused
        // alike.
        QTest::newRow("absent name") << QString() << "abcdef1"
                                     << "abcdef1"
                                     << "请输入用户名";
        QTest::newRow("name with a space") << "new bie"
                                           << "abcdef1"
                                           << "abcdef1"
                                           << "用户名不能包含空格或&、=、%等特殊字符";
        // Characters that hide in a name or turn it around where it is shown.
        const QString invisible = "用户名不能包含控制字符或不可见的格式字符";
        QTest::newRow("right-to-left override") << QString("ab\u202Ecd") << "abcdef1"
                                                << "abcdef1" << invisible;
        QTest::newRow("zero-width space") << QString("ab\u200Bcd") << "abcdef1"
                                          << "abcdef1" << invisible;
        QTest::newRow("zero-width no-break space") << QString("ab\uFEFFcd") << "abcdef1"
                                                   << "abcdef1" << invisible;
        QTest::newRow("soft hyphen") << QString("ab\u00ADcd") << "abcdef1"
                                     << "abcdef1" << invisible;
        QTest::newRow("bell") << QString("ab\u0007cd") << "abcdef1"
                              << "abcdef1" << invisible;
        QTest::newRow("delete") << QString("ab\u007Fcd") << "abcdef1"
                                << "abcdef1" << invisible;
        // A code point above U+FFFF takes a surrogate pair in QString. This row makes the check
        // look at whole code points, not single UTF-16 units.
        QTest::newRow("tag character beyond the BMP") << QString("ab") + QString::fromUcs4(U"\U000E0041") + "cd"
                                                      << "abcdef1"
                                                      << "abcdef1" << invisible;
        // "demo" is the seeded account, so its name is taken whatever ran before.
        QTest::newRow("name taken") << "demo"
                                    << "abcdef1"
                                    << "abcdef1"
                                    << "该用户名已被注册";
    }

    void registrationRules()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, password1);
        QFETCH(QString, msg);
        const QJsonObject reply = call([&](SuccessBlock ok, FailureBlock fail) {
            // Unlike registerUser, this makes a single attempt with no wait for the registration
            // limit. Every row is meant to be refused before an account is made.
            SC::regWithUsername(username, password, password1, nullptr, ok, fail);
        });
        QCOMPARE(state(reply), QString("error"));
        // this-> is needed because the fetched local msg hides the static helper.
        QCOMPARE(this->msg(reply), msg);
    }

    void accountOperationsCheckTheToken_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("msg");
        QTest::newRow("logged out") << QString() << QString() << "您还没有登录，请先登录";
        QTest::newRow("wrong token") << "demo"
                                     << "0123456789abcdef0123456789abcdef"
                                     << "登录已失效，请重新登录";
        // The token is filled in by the test function: player2 is signed in, and player3's token
        // is then sent under player2's name.
        QTest::newRow("another user's token") << "player2"
                                              << ""
                                              << "登录已失效，请重新登录";
    }

    void accountOperationsCheckTheToken()
    {
        QFETCH(QString, username);
        QFETCH(QString, token);
        QFETCH(QString, msg);
        // Both accounts are made or logged into through signIn, so the row works whether or not
        // they exist already.
        if (QTest::currentDataTag() == QLatin1String("another user's token")) {
            QVERIFY(!signIn(username, "Second-Pass-5150").isEmpty());
            token = signIn("player3", "Third-Pass-8086");
            QVERIFY(!token.isEmpty());
        }
        // Four different account operations must each give the same message for the same bad
        // credentials.
        const QList<QJsonObject> replies{
            claim(username, token, "5001", ""),
            call([&](SuccessBlock ok, FailureBlock fail) {
                SC::getMyGiftList("2", username, token, nullptr, ok, fail);
            }),
            call([&](SuccessBlock ok, FailureBlock fail) {
                SC::changePassword(username, "abcdefg", "demo1234", token, nullptr, ok, fail);
            }),
            call([&](SuccessBlock ok, FailureBlock fail) {
                SC::bondPhone(username, "123456", "13912345678", token, nullptr, ok, fail);
            }),
        };
        for (const QJsonObject &reply : replies)
            QCOMPARE(this->msg(reply), msg);
    }

    void passwordRecoveryWithSmsCode()
    {
        // The recovery screen percent-encodes the account name of its code request.
        QVERIFY(codeSent("%64emo"));
        const QString code = m_service.smsCode("138****8000");
        QCOMPARE(code.size(), 6);
        // A wrong code that is certain to differ from the real one.
        const QString wrong = code == "000000" ? "111111" : "000000";
        const auto reset = [](const QString &password, const QString &c) {
            return ServiceCall::run([=](SuccessBlock ok, FailureBlock fail) {
                SC::getBackPassword("demo", password, c, nullptr, ok, fail);
            });
        };
        m_secrets << "Recovered-77";
        // The wrong code and the too-short password come first and must not use up the real code:
        // the third reset still succeeds with it.
        QCOMPARE(msg(reset("Recovered-77", wrong)), QString("验证码错误"));
        QCOMPARE(msg(reset("abc", code)), QString("密码长度应为6到20个字符"));
        QCOMPARE(state(reset("Recovered-77", code)), QString("ok"));
        // After a successful reset the code is gone, so the service answers as if none had been
        // asked for.
        QCOMPARE(msg(reset("Recovered-77", code)), QString("请先获取验证码")); // a code works once
        QCOMPARE(state(login("demo", "Recovered-77")), QString("ok"));
    }

    void recoveryDoesNotTellWhichNamesExist()
    {
        QCOMPARE(state(registerUser("张三丰", "Taiji-Sword-1")), QString("ok"));
        // A name without a bound phone (sent percent-encoded, as the recovery screen does)
        // and a name nobody has get the same refusal...
        const auto askCode = [](const QString &name) {
            return ServiceCall::run(
                [=](SuccessBlock ok, FailureBlock fail) { SC::getCode(name, QString(), nullptr, ok, fail); });
        };
        const QString cannot = "该账号不存在或未绑定手机号，无法找回密码";
        // The percent-encoded form of the name registered just above, which has no phone bound.
        QCOMPARE(msg(askCode("%E5%BC%A0%E4%B8%89%E4%B8%B0")), cannot);
        QCOMPARE(msg(askCode("nobody")), cannot);
        // ...and a new password for a name nobody has is refused as for a name with no code sent.
        const auto reset = [](const QString &name) {
            return ServiceCall::run([=](SuccessBlock ok, FailureBlock fail) {
                SC::getBackPassword(name, "Taiji-Sword-2", "123456", nullptr, ok, fail);
            });
        };
        // With no code sent, reset gives the same message for an existing and an unknown name.
        QCOMPARE(msg(reset("nobody")), QString("请先获取验证码"));
        QCOMPARE(msg(reset("张三丰")), QString("请先获取验证码"));
    }

    void bindingAPhone()
    {
        const QString token = signIn("张无忌", "Taiji-Fist-2");
        const auto requestCode = [](const QString &mobile) {
            return ServiceCall::run(
                [=](SuccessBlock ok, FailureBlock fail) { SC::getCode("", mobile, nullptr, ok, fail); });
        };
        QCOMPARE(msg(requestCode("12345")), QString("请输入正确的11位手机号码"));
        // 13800138000 masks to 138****8000, the phone that recovery codes for demo go to.
        QCOMPARE(msg(requestCode("13800138000")), QString("该手机号已绑定其他账号"));
        QCOMPARE(state(requestCode("13912345678")), QString("ok"));
        const QString code = m_service.smsCode("139****5678");
        QCOMPARE(state(call([&](SuccessBlock ok, FailureBlock fail) {
                     SC::bondPhone("张无忌", code, "13912345678", token, nullptr, ok, fail);
                 })),
                 QString("ok"));
        // The login reply's "mob" shows the bound number.
        QCOMPARE(login("张无忌", "Taiji-Fist-2").value("data").toObject()["mob"].toString(), QString("13912345678"));
    }

    void giftListsPageAndFilter()
    {
        const QJsonArray firstPage = giftPage("", "", 1);
        // Ten packs per page. Thirty-seven distinct ids across pages 1 to 5 means pages 1 to 3 are
        // full and page 4 holds the last seven; anEmptyPoolSaysSo relies on this.
        QCOMPARE(firstPage.size(), 10);
        QSet<QString> cardids;
        for (int page = 1; page <= 5; ++page)
            for (const QJsonValue &pack : giftPage("", "", page))
                cardids.insert(pack["cardid"].toString());
        QCOMPARE(cardids.size(), 37);
        // The detail page asks for all packs of one game, without a page.
        const QJsonArray ofGame = giftPage("1001", "", 0);
        QVERIFY(!ofGame.isEmpty());
        for (const QJsonValue &pack : ofGame)
            QCOMPARE(pack["gameid"].toString(), QString("1001"));
        // The claiming screen searches by a percent-encoded part of the game name.
        const QString name = ofGame[0]["gamename"].toString();
        // Searches by the first two characters of a real game name, percent-encoded; each hit must
        // contain them after decoding.
        const QJsonArray byName = giftPage("", QString::fromLatin1(QUrl::toPercentEncoding(name.left(2))), 1);
        QVERIFY(!byName.isEmpty());
        for (const QJsonValue &pack : byName)
            QVERIFY(pack["gamename"].toString().contains(name.left(2)));
        QVERIFY(giftPage("", "", 99).isEmpty());
    }

    void anEmptyPoolSaysSo()
    {
        // The last pack is claimed by fresh users until its pool runs dry.
        const QJsonObject pack = giftPage("", "", 4).last().toObject();
        QString refusal;
        QSet<QString> codes;
        m_secrets << "Claim-Pass-1";
        // At most 30 claimers, so the refusal only comes if the pack's pool holds at most 29
        // codes.
        for (int n = 0; n < 30 && refusal.isEmpty(); ++n) {
            const QString user = QString("claimer%1").arg(n);
            const QString address = QString("127.0.4.%1").arg(n + 1);
            const QString token
                = from(address,
                       QString("api=register&password=Claim-Pass-1&password1=Claim-Pass-1&tgid=8999&username=%1")
                           .arg(user))
                      .value("data")
                      .toObject()["token"]
                      .toString();
            const QJsonObject reply
                = from(address, QString("api=getcard&cardid=%1&gameid=%2&token=%3&username=%4")
                                    .arg(pack["cardid"].toString(), pack["gameid"].toString(), token, user));
            if (state(reply) == "ok")
                codes.insert(reply.value("data").toObject()["card"].toString());
            else
                refusal = msg(reply);
        }
        QCOMPARE(refusal, QString("该礼包已经被领完了，请关注后续活动"));
        // Each user got a code of their own, and the whole pool was handed out.
        QFile file(qEnvironmentVariable("OVENDA_SOURCE_DIR") + "/server/data/catalogue.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QSet<QString> pool;
        for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll())["gift_packs"].toArray())
            if (entry["cardid"].toString() == pack["cardid"].toString())
                for (const QJsonValue &c : entry["codes"].toArray())
                    pool.insert(c.toString());
        // Equal sets mean no code was given twice and none was held back.
        QCOMPARE(codes, pool);
        // claimer0 logs in again and re-claims with an empty gameid; the claim still succeeds
        // after the pool is empty.
        QCOMPARE(claim("claimer0", login("claimer0", "Claim-Pass-1").value("data").toObject()["token"].toString(),
                       pack["cardid"].toString(), "")
                     .value("state")
                     .toString(),
                 QString("ok")); // and keeps it after the pool is empty
    }

    void feedbackRules_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("qq");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("msg"); // empty: accepted
        const QString twenty = QString::fromLatin1(
            QUrl::toPercentEncoding(QString("希望增加更多休闲益智类的小游戏，") + "谢谢你们！\n"));
        QTest::newRow("accepted, encoded Chinese") << ""
                                                   << "12345678" << twenty << "";
        QTest::newRow("accepted, plain text") << "13912345678"
                                              << ""
                                              << "The H5 snake game is great fun!"
                                              << "";
        QTest::newRow("no contact") << ""
                                    << "" << twenty << "请填写QQ号或手机号码，方便我们联系您";
        QTest::newRow("bad QQ") << ""
                                << "12ab" << twenty << "QQ号格式不正确";
        QTest::newRow("bad phone") << "555"
                                   << "" << twenty << "手机号码格式不正确";
        // One character short of the 20-character minimum.
        QTest::newRow("19 characters") << ""
                                       << "12345678" << QString(19, 'x') << "意见反馈至少需要20个字符";
        // The raw text is 28 characters, but once the %20s are decoded and the padding trimmed
        // only "short text" (10 characters) is left, so it is refused.
        QTest::newRow("padding does not count") << ""
                                                << "12345678"
                                                << "   short text   %20%20%20%20"
                                                << "意见反馈至少需要20个字符";
    }

    void feedbackRules()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, qq);
        QFETCH(QString, content);
        QFETCH(QString, msg);
        const QJsonObject reply = call([&](SuccessBlock ok, FailureBlock fail) {
            // Feedback is sent with an empty name and token: no login is needed.
            SC::submitSuggest(QString(), QString(), mobile, qq, content, nullptr, ok, fail);
        });
        // State is "ok" exactly when no refusal message is expected.
        QCOMPARE(state(reply), msg.isEmpty() ? QString("ok") : QString("error"));
        QCOMPARE(this->msg(reply), msg);
    }

    void noSecretInClear()
    {
        // Its own secrets, so that it proves something when run alone; those of the test
        // functions that ran before it are checked too.
        const QString first = signIn("scanner1", "Scan-Pass-3141");
        const QString second = signIn("scanner2", "Scan-Pass-2718");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(!signIn("scanner3", "Scan-Pass-1618").isEmpty());
        QCOMPARE(state(login("scanner1", "Scan-Pass-3141")), QString("ok"));
        QCOMPARE(state(login("scanner3", "Scan-Pass-1618")), QString("ok"));
        m_secrets << "Wrong-Guess-5772";
        // A wrong guess is a secret too: a failed login must not write its password.
        QCOMPARE(state(login("scanner2", "Wrong-Guess-5772")), QString("error"));
        m_secrets << "Scan-Pass-1414";
        QCOMPARE(state(call([&](SuccessBlock ok, FailureBlock fail) {
                     SC::changePassword("scanner1", "Scan-Pass-1414", "Scan-Pass-3141", first, nullptr, ok, fail);
                 })),
                 QString("ok"));
        QCOMPARE(state(login("scanner1", "Scan-Pass-1414")), QString("ok"));
        const QJsonObject pack = giftPage("", "", 2).first().toObject();
        QCOMPARE(state(claim("scanner2", second, pack["cardid"].toString(), pack["gameid"].toString())), QString("ok"));
        QVERIFY(codeSent("demo"));
        const QString code = m_service.smsCode("138****8000");
        m_secrets << "Scan-Recovered-1732";
        QCOMPARE(state(call([&](SuccessBlock ok, FailureBlock fail) {
                     SC::getBackPassword("demo", "Scan-Recovered-1732", code, nullptr, ok, fail);
                 })),
                 QString("ok"));
        // The log is read only after the service has written everything it was sent.
        QVERIFY(m_service.logCaughtUp());

        // Makes sure there is a real list of secrets to scan for.
        QVERIFY(m_secrets.size() > 10);
        const QByteArray stored = m_service.storedData();
        // Shows that storedData really includes the accounts, so a secret's absence from it means
        // something; the next check does the same for the log.
        QVERIFY(stored.contains("scanner1")); // the scan does read the accounts
        const QByteArray log = m_service.log().toUtf8();
        QVERIFY(log.contains("api=login"));
        for (const QString &secret : std::as_const(m_secrets)) {
            QVERIFY2(!stored.contains(secret.toUtf8()), qPrintable("stored: " + secret));
            QVERIFY2(!log.contains(secret.toUtf8()), qPrintable("logged: " + secret));
        }
    }
};

// No GUI is needed; the test's event loop still runs the waits and the client sockets.
QTEST_GUILESS_MAIN(ServiceAccountsTest)
#include "tst_service_accounts.moc"
