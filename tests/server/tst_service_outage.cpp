// The service while its database is away: every operation that needs the database says the
// service is busy, with 503 for a balancer to try another instance, and none passes off the
// failure as an answer (an empty list, a wrong password, "ok"). Once the database is back,
// the same requests are answered again on a connection opened anew.
#include "DatabaseOutage.h"
#include "RawHttpClient.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
// The exact msg every operation that needs the database must carry while it is away; the checks
// after the outage also require that an answer no longer carries it.
const QString Busy = QStringLiteral("服务器繁忙，请稍后再试");
// Passed to qWaitFor in ask(): when it runs out, ask() returns an empty Answer, whose empty status
// then fails the caller's status check.
constexpr int AnswerMs = 120000; // ends a broken run only
} // namespace

// Drives the service as a separate process over raw HTTP. initTestCase logs in as demo once, and
// the data rows then reuse that token and a real card id.
class ServiceOutageTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    ServiceProcess m_service;
    // Replaced after the modify_pwd row of the write-lock test, because a changed password ends
    // every session.
    QString m_token; // demo's, from before any outage
    // The first cardid of gift_packs in cardid order, substituted for {card} in request text.
    QString m_cardid;

    // status holds the three ASCII digits of the status line, envelope holds the JSON body as an
    // object, and raw holds the whole answer (or whatever arrived) for failure messages.
    struct Answer
    {
        QByteArray status;
        QJsonObject envelope;
        QByteArray raw;
    };

    // One request on a connection of its own, and its answer.
    Answer ask(const QByteArray &request)
    {
        RawHttpClient client;
        client.connectTo(m_service.url());
        client.send(request);
        // Waits until a whole answer has arrived or the peer has closed; if neither happens in
        // AnswerMs, all three fields stay empty.
        if (!QTest::qWaitFor([&] { return !client.answers().isEmpty() || client.isClosed(); }, AnswerMs))
            return {};
        // The connection closed without a complete answer: status and envelope stay empty, and raw
        // keeps the bytes received so the failing check can show them.
        if (client.answers().isEmpty())
            return {QByteArray(), {}, client.received()};
        const QByteArray answer = client.answers().constFirst();
        // "HTTP/1.1 " is nine bytes, so mid(9, 3) of "HTTP/1.1 503 Service Unavailable" gives
        // "503"; the body starts four bytes after the first blank line.
        return {answer.mid(9, 3), QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object(), answer};
    }

    Answer operation(QString paramText)
    {
        // paramText is taken by value, so the caller's template keeps its placeholders; m_token is
        // read at each call, so a token replaced mid-run is used from then on.
        paramText.replace("{token}", m_token).replace("{card}", m_cardid);
        return ask(RawHttpClient::post(RawHttpClient::envelopeBody(paramText)));
    }

    // A minimal GET with only a Host header, for the plain HTTP paths that sit outside the
    // envelope protocol.
    static QByteArray get(const QByteArray &path) { return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.log()));
        // Done before any outage, so the token exists when the busy rows need it.
        const Answer login = operation("api=login&password=demo1234&tgid=8999&username=demo");
        m_token = login.envelope.value("data").toObject().value("token").toString();
        QVERIFY2(!m_token.isEmpty(), login.raw.constData());
        // Read through the service's own database, so {card} names a card that really exists.
        m_cardid = m_service.queryValue("SELECT cardid FROM gift_packs ORDER BY cardid").toString();
        QVERIFY(!m_cardid.isEmpty());
    }

    // Each row holds one request's parameter text, plus whether a busy answer is expected while
    // the outage lasts.
    void everyOperationSaysBusyWhileTheDatabaseIsAway_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("needsDatabase");
        QTest::newRow("gamelist") << "api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1"
                                     "&tgid=8999&zimu="
                                  << true;
        QTest::newRow("indexlunbo") << "api=indexlunbo&client_type=2&tgid=8999" << true;
        QTest::newRow("gameinfo") << "api=gameinfo&gameid=1001&id=&plat_id=2&tgid=8999" << true;
        QTest::newRow("hotsearchgame") << "api=hotsearchgame&plat_id=2&tgid=8999" << true;
        QTest::newRow("gamegenrelist") << "api=gamegenrelist&plat_id=2&tgid=8999" << true;
        QTest::newRow("downloadgame") << "api=downloadgame&client_type=2&gameid=1001&plat_id=3&tgid=8999" << true;
        QTest::newRow("kaifubiao") << "api=kaifubiao&plat_id=2&tgid=8999&type=1" << true;
        QTest::newRow("cardlist") << "api=cardlist&gameid=&gamename=&page=1&plat_id=2&tgid=8999" << true;
        QTest::newRow("cardlist of a game") << "api=cardlist&gameid=1001&gamename=&plat_id=2&tgid=8999" << true;
        QTest::newRow("getcard") << "api=getcard&cardid={card}&gameid=&plat_id=2&tgid=8999&token={token}&username=demo"
                                 << true;
        QTest::newRow("mycardstrlist") << "api=mycardstrlist&plat_id=2&tgid=8999&token={token}&username=demo" << true;
        QTest::newRow("register") << "api=register&password=secret123&password1=secret123&tgid=8999&username=outage7"
                                  << true;
        QTest::newRow("login, right password") << "api=login&password=demo1234&tgid=8999&username=demo" << true;
        QTest::newRow("login, wrong password") << "api=login&password=wrong-one&tgid=8999&username=demo" << true;
        QTest::newRow("getVeriCode, recovery") << "api=getVeriCode&mobile=&tgid=8999&username=demo" << true;
        QTest::newRow("getVeriCode, binding") << "api=getVeriCode&mobile=13800138077&tgid=8999&username=" << true;
        QTest::newRow("get_pwd") << "api=get_pwd&code=123456&password=another123&tgid=8999&username=demo" << true;
        QTest::newRow("modify_pwd") << "api=modify_pwd&oldpassword=not-it-123&password=another123&tgid=8999"
                                       "&token={token}&username=demo"
                                    << true;
        QTest::newRow("user_bound_mobile") << "api=user_bound_mobile&code=123456&mobile=13800138077&tgid=8999"
                                              "&token={token}&username=demo"
                                           << true;
        QTest::newRow("my_jianyi") << "api=my_jianyi&content=the%20list%20of%20games%20is%20empty%20today"
                                      "&mobile=13800138077&qq=&tgid=8999&token=&username="
                                   << true;
        // These two answer from the service's own settings: nothing to be untrue about.
        QTest::newRow("getversion") << "api=getversion&tgid=8999&type=2" << false;
        QTest::newRow("sharejson") << "api=sharejson&tgid=8999&type=2" << false;
    }

    // Each row first runs during an outage, then runs again once the database is back.
    void everyOperationSaysBusyWhileTheDatabaseIsAway()
    {
        QFETCH(QString, request);
        QFETCH(bool, needsDatabase);
        {
            // The outage lasts for this block only; the request after the block runs with the
            // database back.
            DatabaseOutage outage(m_service);
            // Without a taken outage, the busy checks would be judging a live database.
            QVERIFY(outage.taken());
            const Answer away = operation(request);
            if (needsDatabase) {
                QVERIFY2(away.status == "503", away.raw.constData());
                QCOMPARE(away.envelope.value("state").toString(), QString("error"));
                QCOMPARE(away.envelope.value("msg").toString(), Busy);
                // isNull, so an empty array or an empty object in data fails as well.
                QVERIFY(away.envelope.value("data").isNull());
            } else {
                // Only the status and the state are checked here; msg is left free.
                QVERIFY2(away.status == "200", away.raw.constData());
                QCOMPARE(away.envelope.value("state").toString(), QString("ok"));
            }
        }
        // Back: answered again, whatever the answer is.
        const Answer back = operation(request);
        QVERIFY2(back.status == "200", back.raw.constData());
        // Any state passes after recovery, such as the error for a wrong password; only the busy
        // message is refused.
        QVERIFY2(back.envelope.value("msg").toString() != Busy, back.raw.constData());
    }

    // Each row is a request whose write comes after a password check.
    void aWriteAfterThePasswordCheckThatFailsSaysBusy_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("login") << "api=login&password=demo1234&tgid=8999&username=demo";
        // A name other than outage7, so this row's registration cannot collide with the outage
        // test's.
        QTest::newRow("register") << "api=register&password=secret123&password1=secret123&tgid=8999&username=locked7";
        // The new password equals the old one, so later logins as demo with demo1234 keep working.
        QTest::newRow("modify_pwd") << "api=modify_pwd&oldpassword=demo1234&password=demo1234&tgid=8999"
                                       "&token={token}&username=demo";
    }

    void aWriteAfterThePasswordCheckThatFailsSaysBusy()
    {
        QFETCH(QString, request);
        if (m_service.usesPostgres())
            QSKIP("a lock on PostgreSQL is waited for, not failed");
        // The test holds the write lock: the service reads what it needs, checks the password on
        // a worker thread, and only then finds it cannot write (after SQLite's busy time-out).
        {
            // A connection of its own, named "locker", so the test's lock does not touch any
            // default connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "locker");
            db.setDatabaseName(m_service.dataDir() + "/catalogue.db");
            QVERIFY(db.open());
            // BEGIN IMMEDIATE takes SQLite's write lock at once: the service can still read, but
            // it cannot write until ROLLBACK.
            QVERIFY(QSqlQuery(db).exec("BEGIN IMMEDIATE"));
            const Answer locked = operation(request);
            // The lock is released before any check, because a failing QVERIFY returns at once and
            // would leave the lock held for the rows that follow.
            QVERIFY(QSqlQuery(db).exec("ROLLBACK"));
            db.close();
            QVERIFY2(locked.status == "503", locked.raw.constData());
            QCOMPARE(locked.envelope.value("msg").toString(), Busy);
        }
        // Called after the block, once the db handle has gone out of scope, so the connection is
        // no longer in use when it is removed.
        QSqlDatabase::removeDatabase("locker");
        // The same request now succeeds; for register, locked7 was not created under the lock, so
        // it registers now.
        const Answer back = operation(request);
        QVERIFY2(back.status == "200", back.raw.constData());
        QCOMPARE(back.envelope.value("state").toString(), QString("ok"));
        // A changed password ends every session: the rows after this one need a token again.
        if (QTest::currentDataTag() == QLatin1String("modify_pwd")) {
            const Answer login = operation("api=login&password=demo1234&tgid=8999&username=demo");
            m_token = login.envelope.value("data").toObject().value("token").toString();
            QVERIFY(!m_token.isEmpty());
        }
    }

    void healthAndFilesFollowTheDatabase()
    {
        // The health check, a package file and the download route, each expected to follow the
        // database.
        const QList<QByteArray> paths{"/healthz", "/packages/1001.apk", "/index.php/index/download?gameid=1001"};
        {
            DatabaseOutage outage(m_service);
            QVERIFY(outage.taken());
            for (const QByteArray &path : paths) {
                const Answer away = ask(get(path));
                // Only the first 200 bytes of the answer go into the failure message.
                QVERIFY2(away.status == "503", qPrintable(path + ": " + away.raw.left(200)));
            }
        }
        for (const QByteArray &path : paths) {
            const Answer back = ask(get(path));
            QVERIFY2(back.status == "200", qPrintable(path + ": " + back.raw.left(200)));
        }
        // What was sent while it was away changed nothing: demo's password still works.
        const Answer login = operation("api=login&password=demo1234&tgid=8999&username=demo");
        QCOMPARE(login.envelope.value("state").toString(), QString("ok"));
    }
};

QTEST_GUILESS_MAIN(ServiceOutageTest)
#include "tst_service_outage.moc"
