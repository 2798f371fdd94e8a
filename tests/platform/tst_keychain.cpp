// The keychain store against a real Secret Service (gnome-keyring in a private D-Bus
// session, started by with-secret-service.sh), and a whole login with it.
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "store/CredentialStore.h"
#include "store/DBHelper.h"
#include "store/KeychainCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QtTest>

using Response = TestPeer::Response;

class KeychainTest : public QObject
{
    Q_OBJECT
    QString m_keyringHome = qEnvironmentVariable("OVENDA_KEYRING_HOME");
    TestEnvironment m_env;
    TestPeer m_peer;
    KeychainCredentialStore m_store;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!m_keyringHome.isEmpty(), "run through ctest: it starts a private Secret Service first");
        QCoreApplication::setApplicationName("ovenda");
        QVERIFY(m_peer.listen());
        TestEnvironment::useService(m_peer.url());
    }

    void readWriteRemove()
    {
        QVERIFY(!m_store.read("nobody").ok);
        QVERIFY(m_store.write("demo", "first").ok);
        QVERIFY(m_store.write("demo", "second").ok);
        QVERIFY(m_store.write("o'brien", "other").ok);
        const auto read = m_store.read("demo");
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.secret, QString("second"));
        QCOMPARE(m_store.read("o'brien").secret, QString("other"));

        QVERIFY(m_store.remove("demo").ok);
        QVERIFY(!m_store.read("demo").ok);
        QVERIFY(m_store.remove("demo").ok); // already gone
        QCOMPARE(m_store.read("o'brien").secret, QString("other"));
    }

    void servicesDoNotShareEntries()
    {
        QVERIFY(m_store.write("shared-name", "for this service").ok);
        TestEnvironment::useService(QUrl("http://127.0.0.1:1"));
        QVERIFY(!m_store.read("shared-name").ok);
        TestEnvironment::useService(m_peer.url());
        QCOMPARE(m_store.read("shared-name").secret, QString("for this service"));
    }

    // The app's own path: the default shared store is this keychain.
    void loginIsRestoredWithoutSecretsInAnyFile()
    {
        const QString password = QStringLiteral("Pw-7Qx9zK-typed");
        const QString firstToken = QStringLiteral("tok-1f9a77c2e0");
        const QString secondToken = QStringLiteral("tok-2b81d4aa93");
        UserHelper::startSession("demo", {{"username", "demo"}, {"token", firstToken}, {"uid", 7}}, password);

        TempData::setuserdata(std::nullopt); // as in a new process
        m_peer.respond("login", Response::ok(QJsonObject{{"username", "demo"}, {"token", secondToken}, {"uid", 7}}));
        QCOMPARE(UserHelper::restoreSession(), UserHelper::Restore::LoggedInAgain);
        QCOMPARE(m_peer.requests.size(), 1);
        QCOMPARE(m_peer.requests.first().value("password"), password);
        QCOMPARE(TempData::getuserdata()->token, secondToken);

        for (const QString &secret : {password, firstToken, secondToken}) {
            const QStringList found = TestEnvironment::filesContaining(m_env.home(), secret)
                                      + TestEnvironment::filesContaining(m_keyringHome, secret);
            QVERIFY2(found.isEmpty(), qPrintable(secret + " found in " + found.join(", ")));
        }
        QVERIFY(QFile::exists(DBHelper::defaultPath()));
    }
};

QTEST_GUILESS_MAIN(KeychainTest)
#include "tst_keychain.moc"
