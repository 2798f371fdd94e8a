// The session: restore at start-up with its re-login against the scripted peer, login and
// logout, over a real database file in a temporary HOME.
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "UserRows.h"
#include "store/DBHelper.h"
#include "store/KeychainCredentialStore.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QtTest>

using Response = TestPeer::Response;
using Restore = UserHelper::Restore;

namespace {
// The three secrets are distinct strings, so filesHoldingSecrets can search every file under the
// temporary HOME for any one of them in clear text.
const QString Password = QStringLiteral("Pw-7Qx9zK-typed");
const QString StoredToken = QStringLiteral("tok-1f9a77c2e0");
const QString NewToken = QStringLiteral("tok-2b81d4aa93");

// The reply always carries tgid 8999, which is why every expected user row below holds 8999 in its
// third field.
QJsonObject userReply(const QString &name, const QString &token, const QString &mob, int uid)
{
    return {{"username", name}, {"token", token}, {"mob", mob}, {"uid", uid}, {"tgid", 8999}};
}

// A login in an earlier run: remembered, then the process ended.
void rememberFromEarlierRun(const QString &name = QStringLiteral("demo"))
{
    // startSession writes the row and the credential entry as a real login would. Clearing only
    // the in-memory user then leaves storage as an ended process would. The uid 7 and the mob
    // 13800138000 are what a failed re-login must keep.
    UserHelper::startSession(name, userReply(name, StoredToken, "13800138000", 7), Password);
    TempData::setuserdata(std::nullopt);
}

// An unopenable file yields an empty array, so a comparison with non-empty expected bytes fails
// instead of aborting.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Registers Response so QTest::addColumn<Response> and QFETCH can carry it through data tables.
Q_DECLARE_METATYPE(Response)

class SessionTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    TestPeer m_peer;

    // Concatenates, for each of the three secrets, the files under HOME that contain it; an empty
    // list means none was written in clear.
    [[nodiscard]] QStringList filesHoldingSecrets() const
    {
        QStringList found;
        for (const QString &secret : {Password, StoredToken, NewToken})
            found += TestEnvironment::filesContaining(m_env.home(), secret);
        return found;
    }

private Q_SLOTS:
    // The peer must be listening before its URL is handed to the service. resourcesDir points at
    // HOME so the database path resolves inside the temporary directory, as the final comparison
    // checks.
    void initTestCase()
    {
        QCoreApplication::setApplicationName("ovenda");
        QVERIFY(m_peer.listen());
        TestEnvironment::useService(m_peer.url());
        AppConfig config = AppConfig::current();
        config.resourcesDir = m_env.home(); // no channel marker: the default channel
        AppConfig::setCurrent(config);
        QCOMPARE(DBHelper::defaultPath(), m_env.home() + "/data/ovenda/zbkbox.db");
    }

    // Removing the database and restarting with an empty memory credential store gives each test
    // the state of a fresh install, whatever the previous test left.
    void init()
    {
        m_peer.requests.clear();
        QFile::remove(DBHelper::defaultPath());
        m_env.restart({.credentials = std::make_unique<MemoryCredentialStore>()});
        // The start-up of a fresh install, which also creates the tables.
        QCOMPARE(UserHelper::restoreSession(), Restore::NothingRemembered);
    }

    void firstStartSendsNothing()
    {
        QVERIFY(m_peer.requests.isEmpty());
        QVERIFY(!TempData::getuserdata());
        DBHelper db;
        for (const char *table : {"user", "msg", "h5game"})
            QVERIFY(db.istableexits(table));
    }

    // A successful re-login replaces the stored token, mob and uid (StoredToken, 13800138000, 7)
    // with the reply's (NewToken, 13900139000, 8). The password comes from the stored secret. Both
    // the row and the credential entry are rewritten.
    void rememberedUserIsLoggedInAgain()
    {
        rememberFromEarlierRun();
        m_peer.respond("login", Response::ok(userReply("demo", NewToken, "13900139000", 8)));
        QSignalSpy changed(TempData::sharedview(), &TempData::userChanged);

        QCOMPARE(UserHelper::restoreSession(), Restore::LoggedInAgain);

        QCOMPARE(m_peer.apis(), QStringList{"login"});
        QCOMPARE(m_peer.requests.first().value("username"), QString("demo"));
        // The password sent is the one read back from the credential store, since the row does not
        // hold it.
        QCOMPARE(m_peer.requests.first().value("password"), Password);
        const auto session = TempData::getuserdata();
        QVERIFY(session);
        QCOMPARE(session->token, NewToken);
        QCOMPARE(session->mob, QString("13900139000"));
        QCOMPARE(session->uid, 8);
        QCOMPARE(session->password, Password);
        QCOMPARE(session->autologin, 1);
        // At least one notification is required, not exactly one, so the count does not pin how
        // many updates restore makes on its way.
        QVERIFY(changed.size() >= 1);
        QCOMPARE(TempData::sharedview()->property("username").toString(), QString("demo"));
        QVERIFY(TempData::sharedview()->property("loggedIn").toBool());

        // Row fields in order: username, mob, tgid, an empty field, uid, autologin 1, and a
        // trailing empty field; no token or password is in it.
        QCOMPARE(userRows(), QStringList{"demo|13900139000|8999||8|1|"});
        // The credential entry now holds the token from the reply, not StoredToken.
        QVERIFY(CredentialStore::shared().readAndWait("demo").secret.contains(NewToken));
        QCOMPARE(filesHoldingSecrets(), QStringList());
    }

    void failedReLoginKeepsTheRestoredUser_data()
    {
        // Each row is a reply that cannot be taken as a user: a refusal, an empty 503, a non-JSON
        // body, null data and array data.
        QTest::addColumn<Response>("reply");
        QTest::newRow("refused") << Response::refused("密码错误");
        QTest::newRow("server error, empty body") << Response::raw(503, "");
        QTest::newRow("not JSON") << Response::raw(200, "<html>busy</html>");
        QTest::newRow("ok without a user") << Response::ok(QJsonValue::Null);
        QTest::newRow("ok with a list") << Response::ok(QJsonArray{1, 2});
    }

    void failedReLoginKeepsTheRestoredUser()
    {
        QFETCH(Response, reply);
        rememberFromEarlierRun();
        // The row is read before restore so it can be compared whole afterwards, proving a failed
        // re-login rewrites nothing.
        const QStringList row = userRows();
        m_peer.respond("login", reply);

        // Here the session stays the one loaded from the row, with StoredToken, mob 13800138000
        // and uid 7.
        QCOMPARE(UserHelper::restoreSession(), Restore::KeptStoredSession);

        QCOMPARE(m_peer.requests.size(), 1);
        const auto session = TempData::getuserdata();
        QVERIFY(session);
        QCOMPARE(session->username, QString("demo"));
        QCOMPARE(session->token, StoredToken);
        QCOMPARE(session->mob, QString("13800138000"));
        QCOMPARE(session->uid, 7);
        QCOMPARE(userRows(), row);
    }

    // Start-up sends the re-login, loads its window, then takes the reply; a session that
    // changed in between is not replaced by the user the reply was for.
    void aReLoginAnsweredAfterTheSessionChangedLeavesIt_data()
    {
        QTest::addColumn<bool>("anotherUser");
        QTest::newRow("logged out meanwhile") << false;
        QTest::newRow("another user logged in meanwhile") << true;
    }

    void aReLoginAnsweredAfterTheSessionChangedLeavesIt()
    {
        QFETCH(bool, anotherUser);
        rememberFromEarlierRun();
        m_peer.respond("login", Response::ok(userReply("demo", NewToken, "13900139000", 8)));

        // beginRestore loads the stored user and sends the login; finish handles the reply. This
        // split lets the test change the session between the two calls.
        UserHelper::PendingRestore restoring = UserHelper::beginRestore();
        QCOMPARE(TempData::getuserdata()->username, QString("demo"));
        if (anotherUser)
            UserHelper::startSession("other", userReply("other", StoredToken, "", 9), Password);
        else
            UserHelper::endSession();

        // finish keeps the current session because it is no longer the one the request was sent
        // for, even though the reply was a success.
        QCOMPARE(restoring.finish(), Restore::KeptStoredSession);
        QCOMPARE(m_peer.apis(), QStringList{"login"}); // it was sent all the same
        const auto session = TempData::getuserdata();
        QCOMPARE(session.has_value(), anotherUser);
        if (anotherUser)
            QCOMPARE(session->username, QString("other"));
        // The reply's mob 13900139000 must reach no row, whether the session is now empty or
        // belongs to "other".
        QVERIFY(!userRows().join(',').contains("13900139000"));
    }

    void logoutStopsAutomaticLogin()
    {
        // The reply's mob is empty, which is why the expected row has an empty second field.
        UserHelper::startSession("demo", userReply("demo", StoredToken, "", 7), Password);
        UserHelper::endSession();
        QVERIFY(!TempData::getuserdata());
        QVERIFY(!TempData::sharedview()->property("loggedIn").toBool());
        // After logout the row stays, so the name can still be remembered, but its autologin field
        // drops to 0.
        QCOMPARE(userRows(), QStringList{"demo||8999||7|0|"});
        QVERIFY(!CredentialStore::shared().readAndWait("demo").ok);

        // With autologin 0, restore sends no request and reports LoggedOut, while
        // rememberedUsername still returns the name.
        QCOMPARE(UserHelper::restoreSession(), Restore::LoggedOut);
        QVERIFY(m_peer.requests.isEmpty());
        QVERIFY(!TempData::getuserdata());
        QCOMPARE(UserHelper::rememberedUsername(), QString("demo"));
    }

    void aNewUserTakesThePreviousUsersPlace()
    {
        // The second login removes A's credential entry, so only B's secret remains and B is the
        // remembered name.
        UserHelper::startSession("A", userReply("A", "tok-a", "", 1), "pw-a");
        UserHelper::startSession("B", userReply("B", "tok-b", "", 2), "pw-b");
        QCOMPARE(UserHelper::rememberedUsername(), QString("B"));
        QVERIFY(!CredentialStore::shared().readAndWait("A").ok);
        QVERIFY(CredentialStore::shared().readAndWait("B").secret.contains("pw-b"));
        QCOMPARE(TempData::getuserdata()->token, QString("tok-b"));
    }

    void quoteInUserName()
    {
        // Single and double quotes in the name must pass through storage and into the login
        // request unchanged.
        rememberFromEarlierRun("o'brien\"x");
        m_peer.respond("login", Response::ok(userReply("o'brien\"x", NewToken, "", 7)));
        QCOMPARE(UserHelper::restoreSession(), Restore::LoggedInAgain);
        QCOMPARE(m_peer.requests.size(), 1);
        QCOMPARE(m_peer.requests.first().value("username"), QString("o'brien\"x"));
        QCOMPARE(m_peer.requests.first().value("password"), Password);
    }

    // No Secret Service reachable: the name is remembered but no longer logs in at start-up
    // (no automatic login without a secret), nothing is kept in clear instead, and the user is
    // told once, not at every login.
    void aSecretThatCannotBeSavedIsToldOnce()
    {
        // Both the value and whether it was set are kept, so the guard can restore an unset
        // variable as unset. The guard also runs when a failing QCOMPARE returns early.
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const bool hadBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        const auto restoreBus = qScopeGuard([&] {
            if (hadBus)
                qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
            else
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        });
        // Points the session bus at a socket path that does not exist, so the keychain store
        // cannot reach a secret service.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_env.home().toUtf8() + "/no-such-bus");
        // Replaces the memory store that init installed, so writes go through the keychain and
        // fail.
        CredentialStore::setShared(std::make_unique<KeychainCredentialStore>());
        LogCapture log;
        ToastLog shown;

        UserHelper::startSession("demo", userReply("demo", StoredToken, "13800138000", 7), Password);
        // QTRY_COMPARE polls, since the toast follows the store's answer rather than
        // startSession's return.
        QTRY_COMPARE(shown.texts, QStringList{"无法保存登录信息，下次需要重新登录"});
        // The row is still written, with autologin 0, because no secret was saved to log in with.
        QCOMPARE(userRows(), QStringList{"demo|13800138000|8999||7|0|"});
        QCOMPARE(TempData::getuserdata()->token, StoredToken); // this run stays logged in

        UserHelper::startSession("demo", userReply("demo", NewToken, "13800138000", 7), Password);
        // Each of the two logins logs a message matching "is not kept", but the toast is shown
        // only for the first.
        QTRY_COMPARE(log.messages().filter("is not kept").size(), 2);
        QCOMPARE(shown.texts.size(), 1);
        QCOMPARE(userRows(), QStringList{"demo|13800138000|8999||7|0|"});

        // Clearing only the in-memory user stands for a restart. Restore then finds autologin 0
        // and returns LoggedOut without a request.
        TempData::setuserdata(std::nullopt); // as in a new process
        QCOMPARE(UserHelper::restoreSession(), Restore::LoggedOut);
        QVERIFY(m_peer.requests.isEmpty());
        QCOMPARE(UserHelper::rememberedUsername(), QString("demo"));
        QCOMPARE(filesHoldingSecrets(), QStringList());
    }

    // A remembered user whose secret cannot be read back is not logged in; its row stops
    // logging in, and what that means is told once.
    void aSecretThatCannotBeReadIsToldOnce_data()
    {
        // A null string means nothing is written, unlike the two rows that write text the store
        // cannot use as a secret.
        QTest::addColumn<QString>("entry"); // null: no entry at all
        QTest::newRow("no entry") << QString();
        QTest::newRow("an entry without a password") << QStringLiteral("{\"token\":\"t\"}");
        QTest::newRow("an entry that is not JSON") << QStringLiteral("Pw-7Qx9zK");
    }

    void aSecretThatCannotBeReadIsToldOnce()
    {
        QFETCH(QString, entry);
        rememberFromEarlierRun();
        // The next run's keyring has lost the entry, or holds something else under it.
        m_env.restart({.credentials = std::make_unique<MemoryCredentialStore>()});
        if (!entry.isNull())
            CredentialStore::shared().write("demo", entry, {});
        ToastLog shown;

        const Restore outcome = UserHelper::restoreSession();
        // nothingMoreArrives waits for any late request, so the empty request list is checked
        // after restore has had time to send.
        QCOMPARE(outcome, Restore::SecretsMissing);
        QVERIFY(m_peer.nothingMoreArrives());
        QVERIFY(m_peer.requests.isEmpty());
        QVERIFY(!TempData::getuserdata());
        // The row's autologin field is now 0, so the next start will not try again.
        QCOMPARE(userRows(), QStringList{"demo|13800138000|8999||7|0|"});

        // Telling the same outcome twice shows one toast. The following restore returns LoggedOut
        // because the row no longer logs in.
        UserHelper::tell(outcome);
        UserHelper::tell(outcome);
        QCOMPARE(shown.texts, QStringList{"无法读取登录信息，请重新登录"});
        QCOMPARE(UserHelper::restoreSession(), Restore::LoggedOut);
    }

    // A data file that is not a database: the app starts with nobody remembered, keeps the
    // file as it was, and does not strand secrets for a user it could not remember.
    void unreadableDatabaseStartsWithNobody()
    {
        // 30 repeats of a 22-byte phrase give a 660-byte file that SQLite refuses to open as a
        // database.
        const QByteArray garbage = QByteArray("not a database at all ").repeated(30);
        QFile file(DBHelper::defaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();
        LogCapture log;

        // Restore logs SQLite's error and reports nothing remembered instead of failing.
        QCOMPARE(UserHelper::restoreSession(), Restore::NothingRemembered);
        QVERIFY(m_peer.requests.isEmpty());
        QVERIFY(log.contains("file is not a database"));

        // The login still works in memory for this run, but no row can be written. No credential
        // entry is written either, and the file's bytes stay untouched.
        UserHelper::startSession("demo", userReply("demo", StoredToken, "", 7), Password);
        QCOMPARE(TempData::getuserdata()->token, StoredToken);
        QVERIFY(log.contains("is not remembered"));
        QVERIFY(!CredentialStore::shared().readAndWait("demo").ok);
        QCOMPARE(fileBytes(DBHelper::defaultPath()), garbage);
    }

    void sessionNotifiesOnlyOnChange()
    {
        // setuserdata emits userChanged only when the record differs: storing the same user twice
        // gives 1, a changed mob gives 2, and clearing gives 3.
        QSignalSpy changed(TempData::sharedview(), &TempData::userChanged);
        UserModel user;
        user.username = "demo";
        TempData::setuserdata(user);
        TempData::setuserdata(user);
        QCOMPARE(changed.size(), 1);
        user.mob = "139";
        TempData::setuserdata(user); // phone bound: same user, new record
        QCOMPARE(changed.size(), 2);
        TempData::setuserdata(std::nullopt);
        QCOMPARE(changed.size(), 3);
        QCOMPARE(TempData::sharedview()->property("username").toString(), QString());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
