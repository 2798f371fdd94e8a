// Several instances on one database: nothing that matters is kept in one instance's memory,
// a gift code goes to one user only however many claim at once, the health check tells a
// load balancer whether an instance can serve, and SIGTERM ends an instance cleanly.
#include "RawHttpClient.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class ServiceInstancesTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;

    static constexpr int AnswerMs = 120000; // ends a broken run only

    static QJsonObject envelope(const QByteArray &answer)
    {
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }

    RawHttpClient *client(const ServiceProcess &service, const QByteArray &request, const QString &from = {})
    {
        auto *raw = new RawHttpClient(this);
        raw->connectTo(service.url(), from.isEmpty() ? QHostAddress() : QHostAddress(from));
        raw->send(request);
        return raw;
    }

    static QByteArray operation(const QString &paramText)
    {
        return RawHttpClient::post(RawHttpClient::envelopeBody(paramText));
    }

    static QByteArray get(const QByteArray &path) { return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

    static QString tokenOf(int user) { return QString("%1").arg(user, 32, 10, QLatin1Char('0')); }

private Q_SLOTS:
    void aPackIsHandedOutOnceWhateverTheRush_data()
    {
        QTest::addColumn<int>("instances");
        QTest::newRow("one instance") << 1;
        QTest::newRow("two instances on one database") << 2;
    }

    void aPackIsHandedOutOnceWhateverTheRush()
    {
        QFETCH(int, instances);
        constexpr int Users = 200;
        constexpr int Codes = 50;
        // Two SQLite instances share the file in one data directory; PostgreSQL ones only the database.
        ServiceProcess first;
        ServiceProcess second(first.usesPostgres() ? QString() : first.dataDir(), first.database());
        const QStringList unlimited{"--max-connections-per-address", "0"};
        QVERIFY2(first.start(unlimited), qPrintable(first.log()));
        if (instances == 2)
            QVERIFY2(second.start(unlimited), qPrintable(second.log()));

        // Users signed in and a fresh pack, straight into the database: 200 registrations
        // would spend minutes on password derivations this test is not about.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(first.execute("INSERT INTO gift_packs (cardid, game, cardname, youxiaoqi) VALUES ('9901', 1,"
                              " 'rush', '2099-12-31')"));
        QSet<QString> pool;
        for (int i = 0; i < Codes; ++i) {
            const QString code = QString("RUSH-%1").arg(i, 3, 10, QLatin1Char('0'));
            pool.insert(code);
            QVERIFY(first.execute("INSERT INTO gift_codes (cardid, code) VALUES ('9901', ?)", {code}));
        }
        for (int user = 0; user < Users; ++user) {
            const QString name = QString("rusher%1").arg(user);
            QVERIFY(
                first.execute("INSERT INTO users (username, salt, hash, tgid, created_at) VALUES (?, ?, ?, '8999', ?)",
                              {name, QByteArray(16, 's'), QByteArray(32, 'h'), now}));
            const QString digest = QCryptographicHash::hash(tokenOf(user).toUtf8(), QCryptographicHash::Sha256).toHex();
            QVERIFY(first.execute("INSERT INTO sessions (token_hash, uid, created_at, expires_at)"
                                  " SELECT ?, uid, ?, ? FROM users WHERE username = ?",
                                  {digest, now, now + 3600, name}));
        }

        // Every user claims twice at once, on each instance when there are two, each from an
        // address of their own (one address takes only a few codes of a pack).
        QList<RawHttpClient *> claims;
        for (int round = 0; round < 2; ++round) {
            for (int user = 0; user < Users; ++user) {
                const ServiceProcess &to = instances == 2 && (user + round) % 2 ? second : first;
                claims << client(to,
                                 operation(QString("api=getcard&cardid=9901&gameid=&token=%1&username=rusher%2")
                                               .arg(tokenOf(user))
                                               .arg(user)),
                                 QString("127.0.10.%1").arg(user + 1));
            }
        }
        auto answered = [&] {
            return std::count_if(claims.cbegin(), claims.cend(),
                                 [](RawHttpClient *c) { return !c->answers().isEmpty(); });
        };
        QTRY_COMPARE_WITH_TIMEOUT(answered(), claims.size(), AnswerMs);

        QHash<int, QString> codeOfUser;
        for (int i = 0; i < claims.size(); ++i) {
            const int user = i % Users;
            const QJsonObject reply = envelope(claims.at(i)->answers().constFirst());
            if (reply.value("state").toString() != "ok") {
                QCOMPARE(reply.value("msg").toString(), QString("该礼包已经被领完了，请关注后续活动"));
                continue;
            }
            const QString code = reply.value("data").toObject().value("card").toString();
            QVERIFY(pool.contains(code));
            // A user's second claim gets their first code again, never a second one.
            if (codeOfUser.contains(user))
                QCOMPARE(code, codeOfUser.value(user));
            codeOfUser.insert(user, code);
        }
        QCOMPARE(codeOfUser.size(), Codes);
        const QList<QString> handedOut = codeOfUser.values();
        QCOMPARE(QSet<QString>(handedOut.cbegin(), handedOut.cend()), pool);
        QCOMPARE(first.queryValue("SELECT COUNT(DISTINCT uid) FROM gift_codes WHERE cardid = '9901'").toInt(), Codes);
        qDeleteAll(claims);
    }

    void healthTellsWhetherTheDatabaseAnswers()
    {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.log()));
        std::unique_ptr<RawHttpClient> healthy(client(service, get("/healthz")));
        QTRY_COMPARE_WITH_TIMEOUT(healthy->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY2(healthy->answers().constFirst().startsWith("HTTP/1.1 200 "), healthy->received().constData());

        if (!service.usesPostgres())
            QSKIP("an SQLite file cannot go away under a running service");
        // The database stops taking connections and drops the service's: unhealthy, then
        // healthy again once it is back, on a connection opened anew.
        QVERIFY(service.database()->cutOff(true));
        std::unique_ptr<RawHttpClient> cut(client(service, get("/healthz")));
        QTRY_COMPARE_WITH_TIMEOUT(cut->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY2(cut->answers().constFirst().startsWith("HTTP/1.1 503 "), cut->received().constData());
        QVERIFY(service.database()->cutOff(false));
        std::unique_ptr<RawHttpClient> back(client(service, get("/healthz")));
        QTRY_COMPARE_WITH_TIMEOUT(back->answers().size(), qsizetype(1), AnswerMs);
        QVERIFY2(back->answers().constFirst().startsWith("HTTP/1.1 200 "), back->received().constData());
    }

    void sigtermFinishesWhatIsInFlightAndExitsCleanly()
    {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.log()));
        RawHttpClient c;
        c.connectTo(service.url());
        // One answer first, so the connection is surely taken; then a login, slow to check, is sent.
        QVERIFY(c.sendNow(operation("api=getversion&tgid=8999&type=2")));
        QTRY_COMPARE_WITH_TIMEOUT(c.answers().size(), qsizetype(1), AnswerMs);
        QVERIFY(c.sendNow(operation("api=login&password=not-the-password&tgid=8999&username=demo")));
        QCOMPARE(service.terminate(), 0);
        // The login was answered in full before the service ended, and said it was the last.
        QTRY_COMPARE_WITH_TIMEOUT(c.answers().size(), qsizetype(2), AnswerMs);
        QCOMPARE(envelope(c.answers().at(1)).value("msg").toString(), QString("用户名或密码错误"));
        QVERIFY(c.answers().at(1).contains("\r\nConnection: close\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(c.isClosed(), AnswerMs);
        QVERIFY(service.log().contains("stopping"));
    }
};

QTEST_GUILESS_MAIN(ServiceInstancesTest)
#include "tst_service_instances.moc"
