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
        m_env.restart(); // the app's start, with its name: its database is where the app keeps it
        QVERIFY(m_peer.listen());
        TestEnvironment::useService(m_peer.url());
    }

    // Calls made one after another without waiting take effect in that order.
    void readWriteRemove()
    {
        QVERIFY(!m_store.readAndWait("nobody").ok);
        QList<bool> answers;
        const auto collect = [&answers](const CredentialStore::Result &result) { answers.append(result.ok); };
        m_store.write("demo", "first", collect);
        m_store.write("demo", "second", collect);
        m_store.write("o'brien", "other", collect);
        m_store.remove("gone", collect); // no entry: still ok
        m_store.write("gone", "briefly", collect);
        m_store.remove("gone", collect);
        QTRY_COMPARE(answers, QList<bool>(6, true));
        const auto read = m_store.readAndWait("demo");
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.secret, QString("second"));
        QCOMPARE(m_store.readAndWait("o'brien").secret, QString("other"));
        QVERIFY(!m_store.readAndWait("gone").ok);
    }

    void servicesDoNotShareEntries()
    {
        m_store.write("shared-name", "for this service", {});
        QCOMPARE(m_store.readAndWait("shared-name").secret, QString("for this service"));
        TestEnvironment::useService(QUrl("http://127.0.0.1:1"));
        QVERIFY(!m_store.readAndWait("shared-name").ok);
        TestEnvironment::useService(m_peer.url());
        QCOMPARE(m_store.readAndWait("shared-name").secret, QString("for this service"));
    }

    // Starting and ending a session happen inside replies; the keychain's work must not run
    // the event loop there, or other replies and timers would step into the half-done one.
    void sessionChangesDoNotRunTheEventLoop_data()
    {
        QTest::addColumn<bool>("loggingOut");
        QTest::newRow("login") << false;
        QTest::newRow("logout") << true;
    }

    void sessionChangesDoNotRunTheEventLoop()
    {
        QFETCH(bool, loggingOut);
        if (loggingOut) {
            UserHelper::startSession("demo", {{"username", "demo"}, {"token", "tok"}}, "pw");
            QTRY_VERIFY(CredentialStore::shared().readAndWait("demo").ok);
        }
        bool steppedIn = false;
        QTimer::singleShot(0, [&steppedIn] { steppedIn = true; });

        if (loggingOut)
            UserHelper::endSession();
        else
            UserHelper::startSession("demo", {{"username", "demo"}, {"token", "tok"}}, "pw");

        QVERIFY(!steppedIn);
        QTRY_VERIFY(steppedIn);
        QTRY_COMPARE(CredentialStore::shared().readAndWait("demo").ok, !loggingOut);
    }

    // The app's end waits for the keychain: a logout just before quitting removes its secrets.
    void aLogoutJustBeforeTheEndIsCarriedOut()
    {
        UserHelper::startSession("leaving", {{"username", "leaving"}, {"token", "tok"}}, "pw");
        QTRY_VERIFY(CredentialStore::shared().readAndWait("leaving").ok);
        UserHelper::endSession();
        m_env.restart();
        QVERIFY(!CredentialStore::shared().readAndWait("leaving").ok);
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
