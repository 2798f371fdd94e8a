// The login screen: what it sends as typed, what an accepted login or registration stores
// (the user row without secrets, the credential store, the session), what a refusal leaves,
// and the delegate's calls in order.
#include "AccountRecords.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "account/LoginVC.h"
#include "account/LoginVCDelegate.h"
#include "service/HTTP.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"
#include "store/UserSecrets.h"

#include <QFile>
#include <QtTest>
#include <memory>

using Response = TestPeer::Response;

namespace {
// Hears the outcome of a registration into a shared log, with the screen's closing and
// the toasts, so their order shows.
class RecordingDelegate : public QObject, public LoginVCDelegate
{
    Q_OBJECT
    Q_INTERFACES(LoginVCDelegate)

public:
    // Keeps a pointer to a log owned elsewhere, and that log must outlive the delegate.
    explicit RecordingDelegate(QStringList *log)
        : m_log(log)
    {
    }
    void registerSuccess() override { m_log->append(QStringLiteral("registerSuccess")); }
    void registerFailed() override { m_log->append(QStringLiteral("registerFailed")); }

private:
    QStringList *m_log;
};

void recordScreen(LoginVC &vc, QStringList *log)
{
    // The screen is the context of both connections, so they end when the screen is destroyed.
    QObject::connect(&vc, &LoginVC::dismiss, &vc, [log] { log->append(QStringLiteral("dismiss")); });
    // Each toast is logged with a "toast " prefix so it can be told apart from the delegate's
    // entries and the closing's entry.
    QObject::connect(ToolClass::instance(), &ToolClass::messageRequested, &vc,
                     [log](const QString &text) { log->append(QStringLiteral("toast ") + text); });
}

// A login screen whose delegate and closing are heard in `log`.
struct WatchedScreen
{
    // Declared first because the delegate points at it. Members are built in declaration order and
    // destroyed in reverse, so the log outlives both others, and vc, declared last, is destroyed
    // before the delegate it holds.
    QStringList log;
    RecordingDelegate delegate{&log};
    LoginVC vc;

    WatchedScreen()
    {
        vc.setDelegete(&delegate);
        recordScreen(vc, &log);
    }
};

struct Fields
{
    // The order login1, login2, register1, register2, register3 is shared by fieldsOf, type and
    // every brace list in the tests.
    QString login1, login2, register1, register2, register3;
};

Fields fieldsOf(const LoginVC &vc)
{
    return {vc.property("loginText1").toString(), vc.property("loginText2").toString(),
            vc.property("registerText1").toString(), vc.property("registerText2").toString(),
            vc.property("registerText3").toString()};
}

void type(LoginVC &vc, const Fields &fields)
{
    // All five properties are set, empty ones too, so a field meant to be blank is really blank.
    vc.setProperty("loginText1", fields.login1);
    vc.setProperty("loginText2", fields.login2);
    vc.setProperty("registerText1", fields.register1);
    vc.setProperty("registerText2", fields.register2);
    vc.setProperty("registerText3", fields.register3);
}
} // namespace

// Lets Response be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Response)

class LoginTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;

private Q_SLOTS:
    // Runs before any init, so every fresh install made below is made under this application name.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("ovenda")); }

    void init()
    {
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        // Run after the peer is up, so each test starts with its own peer and a fresh install.
        startFreshInstall(m_env);
    }

    void userNameIsPrefilledFromTheRememberedUser_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::newRow("nobody remembered") << QString();
        QTest::newRow("a user row") << QStringLiteral("xiaoming");
        QTest::newRow("after logout") << QStringLiteral("阿明");
    }

    void userNameIsPrefilledFromTheRememberedUser()
    {
        QFETCH(QString, remembered);
        // A null string stands for no earlier session. Otherwise a session is started and ended,
        // so only the remembered user is left behind.
        if (!remembered.isNull()) {
            UserHelper::startSession(remembered, userReply(remembered, "tok-1"), "pw");
            UserHelper::endSession();
        }
        LoginVC vc;
        vc.viewDidLoad();
        // QString("") and QString() compare equal, so the empty case only needs the field to be
        // empty.
        QCOMPARE(vc.property("loginText1").toString(), remembered.isNull() ? QString("") : remembered);
        QCOMPARE(vc.property("loginText2").toString(), QString());
        // Opening the screen must not reach the service.
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());
    }

    void loginSendsWhatIsTypedAndStartsTheSession_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("paramText");
        // The expected text lists the parameters alphabetically, with tgid fixed at 8999.
        QTest::newRow("plain") << "xiaoming"
                               << "Pw-7Qx9zK"
                               << "api=login&password=Pw-7Qx9zK&tgid=8999&username=xiaoming";
        // Leading and trailing spaces and quotes go out unchanged: the parameter text is neither
        // trimmed nor escaped.
        QTest::newRow("spaces and quotes kept") << " xiao'ming "
                                                << "p w\"1"
                                                << "api=login&password=p w\"1&tgid=8999&username= xiao'ming ";
    }

    void loginSendsWhatIsTypedAndStartsTheSession()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, paramText);
        LoginVC vc;
        QSignalSpy dismissed(&vc, &LoginVC::dismiss);
        type(vc, {username, password, {}, {}, {}});
        // The reply's user has token tok-9f2c, mobile 13800138000 and uid 42. Each of these is
        // checked below in the session and the row.
        m_peer->respond("login", Response::ok(userReply(username, "tok-9f2c", "13800138000", 42)));

        vc.login();
        QTRY_COMPARE(dismissed.size(), 1);

        QCOMPARE(m_peer->requests.size(), 1);
        QCOMPARE(m_peer->requests.first().paramText(), paramText);
        // The row holds the name, the mobile, 8999, uid 42 and autologin 1, with its other fields
        // empty: neither the token nor the password is in it.
        QCOMPARE(userRows(), QStringList{username + "|13800138000|8999||42|1|"});
        // The token is kept in the credential store instead, under the user name.
        const auto entry = CredentialStore::shared().readAndWait(username);
        QVERIFY(entry.ok);
        QVERIFY(entry.secret.contains("tok-9f2c"));
        UserModel fromStore;
        fromStore.username = username;
        QString why;
        // The password is read back from the credential store through UserSecrets, not from the
        // row.
        QVERIFY(UserSecrets::load(fromStore, &why));
        QCOMPARE(fromStore.password, password);
        const auto session = TempData::getuserdata();
        QVERIFY(session);
        QCOMPARE(session->username, username);
        QCOMPARE(session->token, QString("tok-9f2c"));
        QCOMPARE(session->mob, QString("13800138000"));
        QCOMPARE(session->uid, 42);
        QCOMPARE(session->autologin, 1);
        QCOMPARE(session->password, password);
        // No file under the test home may hold the token.
        QCOMPARE(TestEnvironment::filesContaining(m_env.home(), "tok-9f2c"), QStringList());
    }

    void emptyFieldsAreSentAsTheyAre()
    {
        LoginVC vc;
        // The service refuses the empty name, and its message is shown as given.
        m_peer->respond("login", Response::refused("请输入用户名"));
        ToastLog shown;
        vc.login();
        QTRY_COMPARE(shown.texts, QStringList{"请输入用户名"});
        // Empty fields are still sent, each as key= with nothing after it.
        QCOMPARE(m_peer->requests.first().paramText(), QString("api=login&password=&tgid=8999&username="));
    }

    void registrationStoresTheUserThenClosesThenTellsTheDelegate()
    {
        WatchedScreen screen;
        QStringList &log = screen.log;
        LoginVC &vc = screen.vc;
        // Only the register fields are sent. The login fields typed alongside them are ignored.
        vc.to_register();
        QVERIFY(vc.registerViewShown());
        // The login fields hold other values, so any mix-up would show in the sent text.
        type(vc, {"old", "old-pw", "xinren", "Reg-Pw1", "Reg-Pw2"});
        m_peer->respond("register", Response::ok(userReply("xinren", "tok-new")));

        vc.registerUser();
        // The screen closes before the delegate hears of the success.
        QTRY_COMPARE(log, (QStringList{"dismiss", "registerSuccess"}));

        // No client check: both passwords go to the service as typed.
        QCOMPARE(m_peer->requests.first().paramText(),
                 QString("api=register&password=Reg-Pw1&password1=Reg-Pw2&tgid=8999&username=xinren"));
        // The reply has no mobile, so that field is empty. The 7 is the uid userReply gives when
        // none is passed.
        QCOMPARE(userRows(), QStringList{"xinren||8999||7|1|"});
        // The session keeps the first password, not the confirmation.
        QCOMPARE(TempData::getuserdata()->password, QString("Reg-Pw1"));
        QVERIFY(CredentialStore::shared().readAndWait("xinren").secret.contains("Reg-Pw1"));
    }

    void refusalKeepsEveryField_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<Response>("reply");
        QTest::addColumn<QStringList>("log");
        // Lost replies and unreadable replies all show this same network toast.
        const QString network = QString::fromUtf8(HTTP::NetworkToast);
        QTest::newRow("login refused") << false << Response::refused("用户名或密码错误")
                                       << QStringList{"toast 用户名或密码错误"};
        QTest::newRow("login lost") << false << Response::raw(500, "busy") << QStringList{"toast " + network};
        QTest::newRow("login not JSON") << false << Response::raw(200, "<html>") << QStringList{"toast " + network};
        // A success reply with no user still fails the login, with its own toast.
        QTest::newRow("login ok without a user")
            << false << Response::ok(QJsonValue::Null) << QStringList{"toast 登录失败，请稍后再试"};
        // When registration is refused, the delegate hears registerFailed before the toast. When
        // the registration is lost, the delegate is not called at all.
        QTest::newRow("registration refused") << true << Response::refused("两次输入的密码不一致")
                                              << QStringList{"registerFailed", "toast 两次输入的密码不一致"};
        QTest::newRow("registration lost") << true << Response::raw(502, "") << QStringList{"toast " + network};
    }

    void refusalKeepsEveryField()
    {
        QFETCH(bool, registering);
        QFETCH(Response, reply);
        QFETCH(QStringList, log);
        WatchedScreen screen;
        const QStringList &heard = screen.log;
        LoginVC &vc = screen.vc;
        const Fields typed{"xiaoming", "pw-1", "xinren", "a", "b"};
        type(vc, typed);
        m_peer->respond(registering ? "register" : "login", reply);
        // exchangeFinished marks the end of the request. The log and the fields are compared only
        // after it fires.
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);

        registering ? vc.registerUser() : vc.login();
        QTRY_COMPARE(finished.size(), 1);

        QCOMPARE(heard, log);
        const Fields kept = fieldsOf(vc);
        QCOMPARE(kept.login1, typed.login1);
        QCOMPARE(kept.login2, typed.login2);
        QCOMPARE(kept.register1, typed.register1);
        QCOMPARE(kept.register2, typed.register2);
        QCOMPARE(kept.register3, typed.register3);
        // No session and no user row are left after any failure.
        QVERIFY(!TempData::getuserdata());
        QCOMPARE(userRows(), QStringList());
        // Another try is possible at once.
        QTRY_VERIFY(!vc.busy());
    }

    // The account exists, but no session came with the reply: the user is sent to log in.
    void registrationAcceptedWithoutAUserLeadsToTheLogin()
    {
        WatchedScreen screen;
        LoginVC &vc = screen.vc;
        vc.to_register();
        type(vc, {"old", "old-pw", "xinren", "Reg-Pw1", "Reg-Pw1"});
        // An accepted registration whose reply carries a null user.
        m_peer->respond("register", Response::ok(QJsonValue::Null));
        vc.registerUser();
        QTRY_COMPARE(screen.log, QStringList{"toast 注册成功，请登录"});
        // The screen goes back to the login panel, with the new name filled in and the password
        // left empty.
        QVERIFY(!vc.registerViewShown());
        QCOMPARE(vc.property("loginText1").toString(), QString("xinren"));
        QCOMPARE(vc.property("loginText2").toString(), QString());
        QVERIFY(!TempData::getuserdata());
    }

    // What the user sent finishes when the screen was closed before the answer came.
    void aSessionStartsAfterTheScreenHasGone_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::newRow("login") << false;
        QTest::newRow("registration") << true;
    }

    void aSessionStartsAfterTheScreenHasGone()
    {
        QFETCH(bool, registering);
        // heldBack keeps the reply until release, so the screen can be destroyed while its request
        // is still open.
        m_peer->respond(registering ? "register" : "login", Response::ok(userReply("xinren", "tok-late")).heldBack());
        {
            LoginVC vc;
            type(vc, {"xinren", "Pw-1", "xinren", "Pw-1", "Pw-1"});
            registering ? vc.registerUser() : vc.login();
            // Waiting for the request makes sure it was sent before the screen goes out of scope.
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        // The reply arrives with no screen left, yet the session, the row and the stored password
        // still come from it.
        m_peer->release();
        QTRY_VERIFY(TempData::getuserdata());
        QCOMPARE(TempData::getuserdata()->token, QString("tok-late"));
        QCOMPARE(userRows(), QStringList{"xinren||8999||7|1|"});
        // The stored secret holds the password typed on the destroyed screen.
        QVERIFY(CredentialStore::shared().readAndWait("xinren").secret.contains("Pw-1"));
    }

    // A reply starts a session only if no other session began or ended since it was sent:
    // neither B's later login nor a logout is undone by A's late answer.
    void aLateAnswerAfterTheSessionChangedChangesNothing_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<bool>("bobStaysLoggedIn");
        QTest::newRow("login, then B logged in") << false << true;
        QTest::newRow("login, then B logged in and out") << false << false;
        QTest::newRow("registration, then B logged in") << true << true;
        QTest::newRow("registration, then B logged in and out") << true << false;
    }

    void aLateAnswerAfterTheSessionChangedChangesNothing()
    {
        QFETCH(bool, registering);
        QFETCH(bool, bobStaysLoggedIn);
        // Alice's reply is held back. Bob's session then starts, and in two of the rows also ends,
        // before her reply is released.
        m_peer->respond(registering ? "register" : "login", Response::ok(userReply("alice", "tok-alice")).heldBack());
        {
            LoginVC vc;
            type(vc, {"alice", "Pw-a", "alice", "Pw-a", "Pw-a"});
            registering ? vc.registerUser() : vc.login();
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        UserHelper::startSession("bob", userReply("bob", "tok-bob"), "Pw-b");
        if (!bobStaysLoggedIn)
            UserHelper::endSession();
        // Snapshot taken after Bob's session. Alice's late reply must leave these rows exactly as
        // they are.
        const QStringList rows = userRows();
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);

        m_peer->release();
        QTRY_COMPARE(finished.size(), 1);

        const auto session = TempData::getuserdata();
        QCOMPARE(session.has_value(), bobStaysLoggedIn);
        if (bobStaysLoggedIn)
            QCOMPARE(session->token, QString("tok-bob"));
        QCOMPARE(userRows(), rows);
        // Nothing for Alice reaches the credential store.
        QVERIFY(!CredentialStore::shared().readAndWait("alice").ok);
    }

    void aSecondTapWhileUnansweredSendsNothing()
    {
        LoginVC vc;
        type(vc, {"xiaoming", "pw", "xinren", "p", "p"});
        m_peer->respond("login", Response::refused("稍后再试").heldBack());
        vc.login();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        // busy stays true for as long as the reply is held.
        QVERIFY(vc.busy());
        // Both calls made while busy send nothing, as apis() later shows with its single login.
        vc.login();
        vc.registerUser();
        m_peer->release();
        QTRY_VERIFY(!vc.busy());
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), QStringList{"login"});

        // Once busy clears, a new login goes out normally.
        m_peer->respond("login", Response::refused("稍后再试"));
        vc.login();
        QTRY_COMPARE(m_peer->requests.size(), 2);
    }

    void delegateIsNotKeptAlive()
    {
        LoginVC vc;
        {
            QStringList log;
            RecordingDelegate delegate(&log);
            // The delegate is destroyed at the end of this block while the screen lives on.
            vc.setDelegete(&delegate);
        }
        // The screen drops its reference to the delegate when the delegate is destroyed.
        QCOMPARE(vc.delegete(), nullptr);
        m_peer->respond("register", Response::refused("该用户名已被注册"));
        ToastLog shown;
        // A refused registration then shows its toast with no delegate to call.
        vc.registerUser();
        QTRY_COMPARE(shown.texts, QStringList{"该用户名已被注册"});
    }

    void buttonsThatOnlyNavigate()
    {
        LoginVC vc;
        QSignalSpy dismissed(&vc, &LoginVC::dismiss);
        QSignalSpy forget(&vc, &LoginVC::pushForgetPsd);
        QSignalSpy panels(&vc, &LoginVC::registerViewShownChanged);
        QVERIFY(!vc.registerViewShown());
        vc.to_forget();
        vc.to_register();
        vc.to_register(); // no way back, and no second change
        // back closes the screen even while the register panel is shown.
        vc.back();
        QCOMPARE(forget.size(), 1);
        // Only the first to_register changes the panel.
        QCOMPARE(panels.size(), 1);
        QVERIFY(vc.registerViewShown());
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
