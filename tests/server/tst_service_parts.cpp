// The service's account operations in this process, where the password derivations they
// start can be counted: an unknown name costs the same derivation as a known one.
#include "AccountOperations.h"
#include "AccountStore.h"
#include "OperationTable.h"
#include "ReplyEnvelope.h"
#include "ServiceDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

class ServicePartsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ServiceDatabase m_db;
    std::unique_ptr<AccountOperations> m_accounts;
    OperationTable m_table;

    QJsonObject answer(const QList<QPair<QString, QString>> &pairs)
    {
        EnvelopeReader::Result envelope;
        envelope.status = EnvelopeReader::Status::Ok;
        envelope.pairs = pairs;
        const QFuture<QJsonObject> reply = m_table.answer(ServiceRequest(envelope, "http://127.0.0.1"));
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
        QVERIFY(AccountStore(m_db).create("known", Secrets::protect("right-password"), "8999"));
        m_accounts = std::make_unique<AccountOperations>(m_db);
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
        const int before = m_accounts->derivations();
        const QJsonObject reply = answer({{"api", "login"}, {"username", username}, {"password", password}});
        QCOMPARE(m_accounts->derivations(), before + 1);
        QCOMPARE(reply.value("msg").toString(), msg);
        QCOMPARE(ReplyEnvelope::isOk(reply), msg.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ServicePartsTest)
#include "tst_service_parts.moc"
