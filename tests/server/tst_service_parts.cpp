// The service's parts in this process: the password derivations the account operations
// start can be counted (an unknown name costs the same derivation as a known one, and one
// client only gets so many at once), a connection's answer can be seen leaving, and who a
// request is from is read through trusted proxies only. And a listed game is its row as the
// catalogue holds it now, each page its own rows, however often the same were listed before.
#include "accounts/AccountOperations.h"
#include "accounts/AccountStore.h"
#include "database/ServiceDatabase.h"
#include "games/CatalogueSeeder.h"
#include "games/GameRecords.h"
#include "http/ClientAddress.h"
#include "http/HttpConnection.h"
#include "protocol/OperationTable.h"
#include "protocol/ReplyEnvelope.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Works on the service's classes inside this process: a SQLite file in a temporary directory, with
// account operations registered on an OperationTable and requests passed to it directly, with no
// HTTP in between.
class ServicePartsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ServiceDatabase m_db;
    // Created in initTestCase, once m_db is open and the known account exists.
    std::unique_ptr<AccountOperations> m_accounts;
    OperationTable m_table;

    // Builds an envelope that counts as already decoded (status Ok), so only the operation is
    // exercised; client is the address the operation sees as the caller. The future is returned
    // without waiting.
    QFuture<QJsonObject> ask(const QList<QPair<QString, QString>> &pairs, const QString &client = "127.0.0.1")
    {
        EnvelopeReader::Result envelope;
        envelope.status = EnvelopeReader::Status::Ok;
        envelope.pairs = pairs;
        return m_table.answer(ServiceRequest(envelope, "http://127.0.0.1", client));
    }

    // The catalogue the service ships, once: page 1 of every game, newest first.
    QJsonArray seededPage(int page = 1, int pageSize = 10)
    {
        // Seeds only when the database is empty, so every call after the first lists the same
        // catalogue.
        if (m_db.isEmpty())
            [&] {
                QCOMPARE(CatalogueSeeder(m_db).seed(qEnvironmentVariable("OVENDA_SOURCE_DIR")
                                                    + "/server/data/catalogue.json"),
                         QString());
            }();
        // An empty filter, newest first; the address given here is the base of every URL in the
        // rows.
        return GameRecords(m_db, "http://127.0.0.1").list({}, GameRecords::Order::Newest, page, pageSize);
    }

    QJsonObject answer(const QList<QPair<QString, QString>> &pairs)
    {
        const QFuture<QJsonObject> reply = ask(pairs);
        // The derivation ends on a worker thread and its answer is made on this one.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reply.isFinished(), 120000); }();
        return reply.isFinished() ? reply.result() : QJsonObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        DatabaseLocation location;
        location.path = m_dir.filePath("catalogue.db");
        QCOMPARE(m_db.open(location), QString());
        QCOMPARE(m_db.endSetup(), QString());
        // Stored through Secrets::protect, as the login operation expects to find it.
        QVERIFY(AccountStore(m_db).create("known", Secrets::protect("right-password"), "8999"));
        m_accounts = std::make_unique<AccountOperations>(m_db);
        // Registered only after the account exists, so the known name can be found from the first
        // test on.
        m_accounts->addTo(m_table);
    }

    void everyLoginCostsOneDerivation_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("msg");
        QTest::newRow("unknown name") << "stranger"
                                      << "right-password"
                                      << "用户名或密码错误";
        QTest::newRow("known name, wrong password") << "known"
                                                    << "wrong-password"
                                                    << "用户名或密码错误";
        QTest::newRow("known name, right password") << "known"
                                                    << "right-password" << QString();
    }

    void everyLoginCostsOneDerivation()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, msg);
        // The counter must rise by exactly one whether the name is known or not, and whether the
        // password is right or wrong.
        const int before = m_accounts->derivations();
        const QJsonObject reply = answer({{"api", "login"}, {"username", username}, {"password", password}});
        QCOMPARE(m_accounts->derivations(), before + 1);
        QCOMPARE(reply.value("msg").toString(), msg);
        // The success row has an empty msg, and only that row may be ok.
        QCOMPARE(ReplyEnvelope::isOk(reply), msg.isEmpty());
    }

    void oneClientGetsOnlySoManyDerivationsAtOnce()
    {
        // Asked one after the other on this thread, none of them can end in between.
        const int before = m_accounts->derivations();
        QList<QFuture<QJsonObject>> replies;
        for (int i = 0; i < PasswordWork::PerClient + 3; ++i)
            replies << ask({{"api", "login"}, {"username", QString("crowd%1").arg(i)}, {"password", "guess"}},
                           "10.0.0.1");
        QCOMPARE(m_accounts->derivations(), before + PasswordWork::PerClient);
        for (int i = PasswordWork::PerClient; i < replies.size(); ++i) {
            QVERIFY(replies.at(i).isFinished());
            QCOMPARE(replies.at(i).result().value("msg").toString(), QString("请求过于频繁，请稍后再试"));
        }
        // Another client is not turned away.
        const QFuture<QJsonObject> other
            = ask({{"api", "login"}, {"username", "known"}, {"password", "right-password"}}, "10.0.0.2");
        QCOMPARE(m_accounts->derivations(), before + PasswordWork::PerClient + 1);
        QTRY_VERIFY_WITH_TIMEOUT(other.isFinished(), 120000);
        QVERIFY(ReplyEnvelope::isOk(other.result()));
        // Every crowd derivation is awaited, so none is still running when the next test reads the
        // counter.
        for (const QFuture<QJsonObject> &reply : std::as_const(replies))
            QTRY_VERIFY_WITH_TIMEOUT(reply.isFinished(), 120000);
    }

    void theClientIsReadThroughTrustedProxiesOnly_data()
    {
        QTest::addColumn<QStringList>("trusted");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<HttpHeaders>("headers");
        QTest::addColumn<QString>("client");
        const QStringList proxy{"10.0.0.5"};
        const QStringList twoTiers{"10.0.0.0/24", "192.168.7.7"};
        // Helpers that build a header list holding a single line.
        const auto xff = [](const QByteArray &value) { return HttpHeaders{{"X-Forwarded-For", value}}; };
        const auto fwd = [](const QByteArray &value) { return HttpHeaders{{"Forwarded", value}}; };
        QTest::newRow("no proxy trusted: the header is the client's word")
            << QStringList() << "203.0.113.9" << xff("198.51.100.1") << "203.0.113.9";
        QTest::newRow("from a stranger: ignored") << proxy << "203.0.113.9" << xff("198.51.100.1") << "203.0.113.9";
        QTest::newRow("from the proxy") << proxy << "10.0.0.5" << xff("198.51.100.1") << "198.51.100.1";
        // Read from the right, the first entry not given to trust() is the client; the entries to
        // its left are not used.
        QTest::newRow("a forged entry on the left is passed over")
            << proxy << "10.0.0.5" << xff("1.2.3.4, 198.51.100.1") << "198.51.100.1";
        // Lines of either case are read in order as one list, so the later line's value is the
        // rightmost.
        QTest::newRow("forged header lines before the proxy's")
            << proxy << "10.0.0.5" << HttpHeaders{{"X-Forwarded-For", "1.2.3.4"}, {"x-forwarded-for", "198.51.100.1"}}
            << "198.51.100.1";
        QTest::newRow("trusted hops on the right are skipped")
            << twoTiers << "10.0.0.8" << xff("5.6.7.8, 198.51.100.1, 192.168.7.7, 10.0.0.3") << "198.51.100.1";
        QTest::newRow("with a port") << proxy << "10.0.0.5" << xff("198.51.100.1:4711") << "198.51.100.1";
        QTest::newRow("IPv6") << proxy << "10.0.0.5" << xff("2001:db8::1") << "2001:db8::1";
        // An entry that is not an address falls back to the peer, not to an entry further left.
        QTest::newRow("garbage on the right: the proxy itself")
            << proxy << "10.0.0.5" << xff("198.51.100.1, not-an-address") << "10.0.0.5";
        QTest::newRow("only trusted hops: the proxy itself") << proxy << "10.0.0.5" << xff("10.0.0.5") << "10.0.0.5";
        QTest::newRow("Forwarded") << proxy << "10.0.0.5" << fwd("for=198.51.100.1;proto=http;by=10.0.0.5")
                                   << "198.51.100.1";
        QTest::newRow("Forwarded, quoted IPv6 with a port")
            << proxy << "10.0.0.5" << fwd("for=1.2.3.4, For=\"[2001:db8::7]:4711\"") << "2001:db8::7";
        // "_hidden" is not an address, so, as with garbage, the answer is the peer.
        QTest::newRow("Forwarded, an obfuscated node: the proxy itself")
            << proxy << "10.0.0.5" << fwd("for=198.51.100.1, for=_hidden") << "10.0.0.5";
        QTest::newRow("X-Forwarded-For wins over Forwarded")
            << proxy << "10.0.0.5" << HttpHeaders{{"Forwarded", "for=1.2.3.4"}, {"X-Forwarded-For", "198.51.100.1"}}
            << "198.51.100.1";
        QTest::newRow("no header: the proxy itself") << proxy << "10.0.0.5" << HttpHeaders() << "10.0.0.5";
    }

    void theClientIsReadThroughTrustedProxiesOnly()
    {
        QFETCH(QStringList, trusted);
        QFETCH(QString, peer);
        QFETCH(HttpHeaders, headers);
        QFETCH(QString, client);
        ClientAddress clients;
        for (const QString &proxy : std::as_const(trusted))
            QVERIFY(clients.trust(proxy));
        QCOMPARE(clients.of(peer, headers), client);
    }

    // Each change to the first listed game's row, then the page listed again.
    void aListedGameIsItsRowAsItIsNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << "UPDATE games SET gamename = '改过的名字' WHERE id = ?"
                              << "gamename"
                              << "改过的名字";
        QTest::newRow("letter") << "UPDATE games SET zimu = 'J' WHERE id = ?"
                                << "gameshort"
                                << "J";
        QTest::newRow("discount") << "UPDATE games SET app_discount = '1.5' WHERE id = ?"
                                  << "dc_rate"
                                  << "1.5";
        QTest::newRow("description") << "UPDATE games SET gamedes = '新的介绍' WHERE id = ?"
                                     << "gamedes"
                                     << "新的介绍";
        QTest::newRow("first release") << "UPDATE games SET shoufa = '9' WHERE id = ?"
                                       << "shoufa"
                                       << "9";
        QTest::newRow("size") << "UPDATE games SET f_size = '7.7M' WHERE id = ?"
                              << "f_size"
                              << "7.7M";
        QTest::newRow("platform") << "UPDATE games SET plat_id = '9' WHERE id = ?"
                                  << "plat_id"
                                  << "9";
        // The stored name becomes a URL under the base address: h5/<name>.html.
        QTest::newRow("h5 page") << "UPDATE games SET h5page = 'other' WHERE id = ?"
                                 << "h5url"
                                 << "http://127.0.0.1/h5/other.html";
        // The change is seen in screenshot1, whose path carries the gameid; %1 is filled in by the
        // test from the listed row.
        QTest::newRow("kind") << "UPDATE games SET client_type = '2' WHERE id = ?"
                              << "screenshot1"
                              << "http://127.0.0.1/img/shot-%1-1.png";
        // A change in the genres table, not in games, so the genre name must be joined in when the
        // page is listed.
        QTest::newRow("genre") << "UPDATE genres SET genre_name = '新类型'"
                                  " WHERE genre_id = (SELECT genre_id FROM games WHERE id = ?)"
                               << "genrename"
                               << "新类型";
    }

    void aListedGameIsItsRowAsItIsNow()
    {
        QFETCH(QString, change);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        const QJsonArray before = seededPage();
        QVERIFY(!before.isEmpty());
        const QJsonObject first = before.first().toObject();
        // Only the kind row has a placeholder; it becomes that game's gameid.
        if (shown.contains("%1"))
            shown = shown.arg(first.value("gameid").toString());
        // The value must differ beforehand, so that equality afterwards can only come from the
        // change.
        QVERIFY(first.value(field).toString() != shown);
        bool ok = false;
        // The id comes back from the JSON as a string and is bound as an integer.
        m_db.run(change, {first.value("id").toString().toLongLong()}, &ok);
        QVERIFY(ok);
        const QJsonObject now = seededPage().first().toObject();
        // The same game must still be first, so the field is compared on the same row.
        QCOMPARE(now.value("id"), first.value("id"));
        QCOMPARE(now.value(field).toString(), shown);
    }

    void eachPageIsItsOwnRows()
    {
        // The 20 rows of page 1 are the reference: page 2 of size 10 at i = 3 must equal
        // twenty[13].
        const QJsonArray twenty = seededPage(1, 20);
        QCOMPARE(twenty.size(), 20);
        for (int page = 1; page <= 2; ++page) {
            const QJsonArray ten = seededPage(page, 10);
            QCOMPARE(ten.size(), 10);
            for (int i = 0; i < 10; ++i)
                QCOMPARE(ten.at(i), twenty.at((page - 1) * 10 + i));
        }
        // The same rows for another address: every address in them is built on it.
        const QJsonObject elsewhere
            = GameRecords(m_db, "http://example.org:81").list({}, GameRecords::Order::Newest, 1, 10).first().toObject();
        QCOMPARE(elsewhere.value("id"), twenty.first().toObject().value("id"));
        // Icons are built on the base given to GameRecords, not on one stored in the database.
        QVERIFY(elsewhere.value("gameicon").toString().startsWith("http://example.org:81/img/"));
    }

    void anAnswerLeavesAsSoonAsItIsReady()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        QVERIFY(client.waitForConnected(30000));
        QVERIFY(listener.waitForNewConnection(30000));
        QTcpSocket *accepted = listener.nextPendingConnection();
        client.write("GET /ready HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY(client.waitForBytesWritten(30000));
        // The request is already waiting in the accepted socket before HttpConnection sees it.
        QVERIFY(accepted->waitForReadyRead(30000));
        // The request is read and answered as the connection is made; the answer must then be
        // with the system already, not waiting in the socket for the event loop to come round
        // (in a burst, that is after every other connection of the batch).
        new HttpConnection(
            accepted,
            [](const HttpRequest &) {
                return QtFuture::makeReadyFuture(HttpReply{200, "text/plain", "ready", {}});
            },
            {8192, 60000, 60000}, this);
        // Checked with no turn of the event loop in between, so zero means the bytes were handed
        // to the system at once.
        QCOMPARE(accepted->bytesToWrite(), qint64(0));
        QVERIFY(client.bytesAvailable() > 0 || client.waitForReadyRead(30000));
        QVERIFY(client.readAll().startsWith("HTTP/1.1 200 OK"));
    }
};

QTEST_GUILESS_MAIN(ServicePartsTest)
#include "tst_service_parts.moc"
