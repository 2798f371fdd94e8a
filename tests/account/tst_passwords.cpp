// Password recovery and change, and the SMS-code countdown: what each request carries, the
// countdown's titles tick by tick on a clock the test steps, one counter per screen kind,
// and what an accepted change and its new login store.
#include "AccountRecords.h"
#include "ManualTicks.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "account/BondPhoneVC.h"
#include "account/ChangePsdVC.h"
#include "account/ForgetPsdVC.h"
#include "app/kit/SmsCountdown.h"
#include "service/HTTP.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"
#include "store/UserSecrets.h"

#include <QFile>
#include <QtTest>
#include <memory>

using Response = TestPeer::Response;

// Registers Response with the meta-type system so whatAFailedChangeLeaves can carry whole replies
// as data columns and read them back with QFETCH.
Q_DECLARE_METATYPE(Response)

class PasswordsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Records every request it receives and answers each api with the reply queued through
    // respond. init replaces it, so each test starts with an empty request list.
    std::unique_ptr<TestPeer> m_peer;
    // Hand-stepped clock behind SmsCountdown::recovery(), set by driveByHand in init. Nothing in
    // this class deletes it; it only fires it and reads its active and starts fields.
    ManualTicks *m_recoveryTicks = nullptr;
    // Hand-stepped clock behind SmsCountdown::binding(), kept apart from the recovery clock so
    // ticks on one never move the other.
    ManualTicks *m_bindingTicks = nullptr;

    // Steps the countdown `count` times, collecting the button's titles.
    static QStringList tick(ManualTicks *ticks, SmsCountdown &countdown, int count)
    {
        // Each fire moves the countdown one step before its title is read, so the list holds the
        // title after each step and never the starting one; a count of 0 gives an empty list.
        QStringList titles;
        for (int i = 0; i < count; ++i) {
            ticks->fire();
            titles.append(countdown.title());
        }
        return titles;
    }

    // A recovery screen whose code request was accepted.
    void requestRecoveryCode(ForgetPsdVC &vc)
    {
        // Queued before getCode so the request finds its answer; the success toast awaited below
        // shows the accepted path ran, which is the one that starts the countdown.
        m_peer->respond("getVeriCode", Response::ok(QJsonValue::Null));
        ToastLog shown;
        vc.getCode();
        QTRY_COMPARE(shown.texts, QStringList{"短信已发送，请注意查收!"});
    }

    static void loginAs(const QString &name, const QString &password, const QString &token)
    {
        // Opens a session directly, without a login request, using the same reply that
        // changeThenLogInAgainWithTheNewPassword queues for its new login, so the stored row can
        // be compared across both.
        UserHelper::startSession(name, userReply(name, token, "13800138000", 7), password);
    }

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("ovenda")); }

    // Runs before every test function. Each one gets a new peer and a fresh install, and both
    // shared countdowns are rewired to hand-stepped clocks.
    void init()
    {
        m_peer = TestPeer::startServing();
        // A peer that cannot start serving fails the test here, before any request is made.
        QVERIFY(m_peer);
        startFreshInstall(m_env);
        // Each test starts with both countdowns idle at 59, on clocks the test steps.
        m_recoveryTicks = driveByHand(SmsCountdown::recovery());
        m_bindingTicks = driveByHand(SmsCountdown::binding());
        // The countdowns outlive their screens, so this check catches a countdown a previous test
        // left running.
        QCOMPARE(SmsCountdown::recovery().counter(), SmsCountdown::Start);
        QCOMPARE(SmsCountdown::binding().counter(), SmsCountdown::Start);
    }

    // The escaped column is the expected form of the account in the code request. Plain ASCII and
    // the empty string come out unchanged; the space and the ampersand become %20 and %26.
    void recoveryCodeRequestEscapesTheAccountAndTheResetDoesNot_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("chinese") << "张三"
                                 << "%E5%BC%A0%E4%B8%89";
        QTest::newRow("space and ampersand") << "a b&c"
                                             << "a%20b%26c";
        QTest::newRow("plain") << "xiaoming"
                               << "xiaoming";
        QTest::newRow("empty") << ""
                               << "";
    }

    // Both replies are refusals, so no countdown starts and nothing pops; only the two request
    // bodies are checked.
    void recoveryCodeRequestEscapesTheAccountAndTheResetDoesNot()
    {
        QFETCH(QString, account);
        QFETCH(QString, escaped);
        ForgetPsdVC vc;
        // The screen's fields are driven by property name, just as the form would set them.
        vc.setProperty("accTextField", account);
        vc.setProperty("codeTextField", "4821");
        vc.setProperty("psdTextField", "New-Pw1");
        m_peer->respond("getVeriCode", Response::refused("该账号不存在"));
        m_peer->respond("get_pwd", Response::refused("验证码错误"));
        vc.getCode();
        vc.contain();
        // Both calls return before their replies, so QTRY waits until both requests are recorded.
        QTRY_COMPARE(m_peer->requests.size(), 2);
        // Nobody is logged in: no number of its own, only the account.
        QCOMPARE(m_peer->first("getVeriCode").paramText(),
                 QString("api=getVeriCode&mobile=&tgid=8999&username=") + escaped);
        // In every expectation here, paramText lists keys in name order. Here the username is the
        // account as typed, with no escaping, while the code request above carries the escaped
        // form.
        QCOMPARE(m_peer->first("get_pwd").paramText(),
                 QString("api=get_pwd&code=4821&password=New-Pw1&tgid=8999&username=") + account);
    }

    void countdownTitlesRunFrom59To2ThenTheButtonReturns()
    {
        ForgetPsdVC vc;
        // Fires of m_recoveryTicks move this button's title, so the screen shows the shared
        // recovery countdown.
        SmsCountdown &countdown = *vc.codeBtn();
        QCOMPARE(countdown.title(), QString("验证码"));
        requestRecoveryCode(vc);
        // Touchable and opaque until the first tick.
        QVERIFY(countdown.enabled());
        QCOMPARE(countdown.opacity(), 1.0);
        // The request started the ticker, but no tick has come yet; that is why the button is
        // still enabled.
        QVERIFY(m_recoveryTicks->active);

        QStringList expected;
        // n runs from 59 down to 2, which is 58 titles, one for each of the 58 ticks below.
        for (int n = 59; n >= 2; --n)
            expected.append(QString("%1秒").arg(n));
        // Attached after the request, so it counts only tick-driven changes: 58 ticks plus the
        // final one give the 59 checked at the end.
        QSignalSpy changes(&countdown, &SmsCountdown::changed);
        const QStringList titles = tick(m_recoveryTicks, countdown, 58);
        QCOMPARE(titles, expected);
        QVERIFY(!countdown.enabled());
        QCOMPARE(countdown.opacity(), 0.4);

        m_recoveryTicks->fire(); // the 59th
        QCOMPARE(countdown.title(), QString("验证码"));
        QVERIFY(countdown.enabled());
        QCOMPARE(countdown.opacity(), 1.0);
        // The counter is back at 59, so the next request counts down from the top again.
        QCOMPARE(countdown.counter(), 59);
        QVERIFY(!m_recoveryTicks->active);
        QCOMPARE(changes.size(), 59);
    }

    // A refused request shows the service's own message, and the ticker is never started.
    void refusedCodeRequestStartsNoCountdown()
    {
        ForgetPsdVC vc;
        vc.setProperty("accTextField", "nobody");
        m_peer->respond("getVeriCode", Response::refused("该账号不存在"));
        ToastLog shown;
        vc.getCode();
        QTRY_COMPARE(shown.texts, QStringList{"该账号不存在"});
        QVERIFY(!m_recoveryTicks->active);
        QCOMPARE(vc.codeBtn()->title(), QString("验证码"));
    }

    void eachScreenKindCountsOnItsOwn()
    {
        // A default user is set before the binding screen is built and asks for its code.
        TempData::setuserdata(UserModel{});
        ForgetPsdVC recovery;
        BondPhoneVC binding;
        requestRecoveryCode(recovery);
        // Worked numbers: tick 1 shows 59秒 and tick 10 shows 50秒, while the counter is already one
        // lower at 49, as checked further down.
        tick(m_recoveryTicks, SmsCountdown::recovery(), 10);
        QCOMPARE(recovery.codeBtn()->title(), QString("50秒"));
        QCOMPARE(binding.codeBtn()->title(), QString("验证码"));
        // The binding countdown is untouched by recovery ticks and still sits at 59.
        QCOMPARE(SmsCountdown::binding().counter(), 59);

        m_peer->respond("getVeriCode", Response::ok(QJsonValue::Null));
        binding.setProperty("mobileText", "13900139000");
        binding.getCode();
        QTRY_VERIFY(m_bindingTicks->active);
        // Three binding ticks show 57秒; the recovery countdown stays at 50秒 because its own clock
        // was not fired.
        tick(m_bindingTicks, SmsCountdown::binding(), 3);
        QCOMPARE(binding.codeBtn()->title(), QString("57秒"));
        QCOMPARE(recovery.codeBtn()->title(), QString("50秒"));
        QCOMPARE(SmsCountdown::recovery().counter(), 49);
    }

    void theCountdownOutlivesItsScreen()
    {
        {
            ForgetPsdVC vc;
            requestRecoveryCode(vc);
            // Five ticks leave the title at 55秒. The screen is destroyed at the closing brace, but
            // the countdown keeps its state.
            tick(m_recoveryTicks, SmsCountdown::recovery(), 5);
        }
        // A new recovery screen shows the countdown under way, then the idle button.
        ForgetPsdVC again;
        QCOMPARE(again.codeBtn()->title(), QString("55秒"));
        QVERIFY(!again.codeBtn()->enabled());
        // 5 ticks before and 54 here make 59, which is exactly the run that ends in the idle
        // button.
        tick(m_recoveryTicks, SmsCountdown::recovery(), 54);
        QCOMPARE(again.codeBtn()->title(), QString("验证码"));
        QCOMPARE(SmsCountdown::recovery().counter(), 59);
    }

    void aSecondStartRestartsTheTickerNotTheCounter()
    {
        ForgetPsdVC vc;
        requestRecoveryCode(vc);
        // After one tick the title is 59秒 and the counter is 58.
        tick(m_recoveryTicks, SmsCountdown::recovery(), 1);
        SmsCountdown::recovery().start();
        // The second start restarts the clock, and the button is enabled again until the next
        // tick, as right after a first start.
        QCOMPARE(m_recoveryTicks->starts, 2);
        QVERIFY(SmsCountdown::recovery().enabled());
        m_recoveryTicks->fire();
        // 58秒 rather than 59秒 shows that the counter kept its place and was not reset by the
        // restart.
        QCOMPARE(vc.codeBtn()->title(), QString("58秒"));
    }

    void acceptedResetLogsOutAndLeaves()
    {
        loginAs("xiaoming", "old-pw", "tok-1");
        // Snapshot of the stored user rows. The reset must end the session but leave these rows
        // exactly as they were.
        const QStringList row = userRows();
        ForgetPsdVC vc;
        QSignalSpy popped(&vc, &ForgetPsdVC::pop);
        m_peer->respond("get_pwd", Response::ok(QJsonValue::Null));
        ToastLog shown;
        // The fields are left empty; with an accepted reply the screen still toasts, logs out and
        // emits pop exactly once.
        vc.contain();
        QTRY_COMPARE(popped.size(), 1);
        QCOMPARE(shown.texts, QStringList{"密码已找回，请重新登录！"});
        QVERIFY(!TempData::getuserdata());
        QCOMPARE(userRows(), row);
    }

    // The service resets the password whether or not the screen stays, so the user is told
    // in any case; a user who logged in meanwhile is not logged out by it.
    void theResetIsToldAfterItsScreenHasGone_data()
    {
        QTest::addColumn<bool>("someoneLoggedIn");
        QTest::newRow("nobody logged in") << false;
        QTest::newRow("another user logged in meanwhile") << true;
    }

    void theResetIsToldAfterItsScreenHasGone()
    {
        QFETCH(bool, someoneLoggedIn);
        // heldBack keeps the reply until release, so the screen can be destroyed while its request
        // is still open.
        m_peer->respond("get_pwd", Response::ok(QJsonValue::Null).heldBack());
        {
            ForgetPsdVC vc;
            vc.setProperty("accTextField", "xiaoming");
            vc.contain();
            // Waiting for the request to arrive before leaving the scope makes sure the screen
            // really sent it before it is gone.
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        if (someoneLoggedIn)
            loginAs("bob", "pw-b", "tok-b");
        ToastLog shown;
        m_peer->release();
        QTRY_COMPARE(shown.texts, QStringList{"密码已找回，请重新登录！"});
        // The session survives only in the row where another user logged in after the reset was
        // sent.
        QCOMPARE(TempData::getuserdata().has_value(), someoneLoggedIn);
    }

    // The SMS goes out whether or not the screen stays: the shared countdown starts, so a
    // screen opened next cannot ask again at once.
    void anAcceptedCodeRequestStartsTheCountdownAfterItsScreenHasGone_data()
    {
        QTest::addColumn<bool>("binding");
        QTest::newRow("recovery") << false;
        QTest::newRow("binding") << true;
    }

    void anAcceptedCodeRequestStartsTheCountdownAfterItsScreenHasGone()
    {
        QFETCH(bool, binding);
        // The reply is held so that the screen goes out of scope before the service accepts the
        // code request.
        m_peer->respond("getVeriCode", Response::ok(QJsonValue::Null).heldBack());
        if (binding) {
            // Binding is done by a logged-in user, so this branch starts a session first.
            loginAs("xiaoming", "pw", "tok-1");
            BondPhoneVC vc;
            vc.setProperty("mobileText", "13900139000");
            vc.getCode();
            QTRY_COMPARE(m_peer->requests.size(), 1);
        } else {
            ForgetPsdVC vc;
            vc.getCode();
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        ToastLog shown;
        m_peer->release();
        QTRY_COMPARE(shown.texts, QStringList{"短信已发送，请注意查收!"});
        // The clock must match the screen kind that asked; the other kind's clock is never started
        // here.
        ManualTicks *ticks = binding ? m_bindingTicks : m_recoveryTicks;
        QVERIFY(ticks->active);
        // The first fire after start shows 59秒 and disables the button, as on a live screen.
        ticks->fire();
        SmsCountdown &countdown = binding ? SmsCountdown::binding() : SmsCountdown::recovery();
        QCOMPARE(countdown.title(), QString("59秒"));
        QVERIFY(!countdown.enabled());
    }

    void refusedResetKeepsTheFields()
    {
        ForgetPsdVC vc;
        QSignalSpy popped(&vc, &ForgetPsdVC::pop);
        vc.setProperty("accTextField", "xiaoming");
        vc.setProperty("codeTextField", "0000");
        vc.setProperty("psdTextField", "New-Pw1");
        m_peer->respond("get_pwd", Response::refused("验证码错误"));
        ToastLog shown;
        vc.contain();
        QTRY_COMPARE(shown.texts, QStringList{"验证码错误"});
        // A refusal shows the service's message, does not leave the screen, and keeps all three
        // fields as typed.
        QCOMPARE(popped.size(), 0);
        QCOMPARE(vc.property("accTextField").toString(), QString("xiaoming"));
        QCOMPARE(vc.property("codeTextField").toString(), QString("0000"));
        QCOMPARE(vc.property("psdTextField").toString(), QString("New-Pw1"));
    }

    void changeThenLogInAgainWithTheNewPassword()
    {
        loginAs("xiaoming", "Old-Pw1", "tok-old");
        ChangePsdVC vc;
        QSignalSpy popped(&vc, &ChangePsdVC::pop);
        vc.setProperty("psdText1", "Old-Pw1");
        vc.setProperty("psdText2", "New-Pw2");
        vc.setProperty("psdText3", "New-Pw2");
        m_peer->respond("modify_pwd", Response::ok(QJsonValue::Null));
        // Queued for the follow-up login that an accepted change sends with the new password; it
        // carries the new token.
        m_peer->respond("login", Response::ok(userReply("xiaoming", "tok-new", "13800138000", 7)));
        ToastLog shown;

        vc.change();
        QTRY_COMPARE(popped.size(), 1);

        QCOMPARE(shown.texts, QStringList{"修改成功"});
        // The change goes out first, and its login only after it is accepted.
        QCOMPARE(m_peer->apis(), (QStringList{"modify_pwd", "login"}));
        // The third field is compared here, never sent.
        QCOMPARE(m_peer->requests.at(0).paramText(),
                 QString("api=modify_pwd&oldpassword=Old-Pw1&password=New-Pw2&tgid=8999&token=tok-old&username="
                         "xiaoming"));
        QCOMPARE(m_peer->requests.at(1).paramText(), QString("api=login&password=New-Pw2&tgid=8999&username=xiaoming"));
        // Neither tok-new nor New-Pw2 appears in the row; both are read back through
        // UserSecrets::load below.
        QCOMPARE(userRows(), QStringList{"xiaoming|13800138000|8999||7|1|"});
        UserModel stored;
        stored.username = "xiaoming";
        QString why;
        // load fills the model found by username and writes a reason into why when it fails.
        QVERIFY(UserSecrets::load(stored, &why));
        QCOMPARE(stored.password, QString("New-Pw2"));
        QCOMPARE(stored.token, QString("tok-new"));
        QCOMPARE(TempData::getuserdata()->token, QString("tok-new"));
        QCOMPARE(TempData::getuserdata()->password, QString("New-Pw2"));
    }

    // The change and its new login belong to the session: leaving the screen before the
    // service answers loses neither. A user who logged out meanwhile is not logged in again.
    void theChangeFinishesAfterItsScreenHasGone_data()
    {
        QTest::addColumn<bool>("logOutMeanwhile");
        QTest::newRow("still logged in") << false;
        QTest::newRow("logged out meanwhile") << true;
    }

    void theChangeFinishesAfterItsScreenHasGone()
    {
        QFETCH(bool, logOutMeanwhile);
        loginAs("xiaoming", "Old-Pw1", "tok-old");
        m_peer->respond("modify_pwd", Response::ok(QJsonValue::Null).heldBack());
        // Not held back, so the login is answered as soon as the held change is released and the
        // follow-up goes out.
        m_peer->respond("login", Response::ok(userReply("xiaoming", "tok-new", "13800138000", 7)));
        {
            ChangePsdVC vc;
            vc.setProperty("psdText1", "Old-Pw1");
            vc.setProperty("psdText2", "New-Pw2");
            vc.setProperty("psdText3", "New-Pw2");
            vc.change();
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        if (logOutMeanwhile)
            UserHelper::endSession();
        ToastLog shown;
        m_peer->release();

        QTRY_COMPARE(shown.texts, QStringList{"修改成功"});
        if (logOutMeanwhile) {
            // With nobody logged in, the accepted change sends no follow-up login, and no session
            // is started again.
            QVERIFY(m_peer->nothingMoreArrives());
            QCOMPARE(m_peer->apis(), QStringList{"modify_pwd"});
            QVERIFY(!TempData::getuserdata());
            return;
        }
        // QTRY is needed because the new login is answered after the success toast has already
        // shown.
        QTRY_COMPARE(TempData::getuserdata()->token, QString("tok-new"));
        QCOMPARE(m_peer->apis(), (QStringList{"modify_pwd", "login"}));
        QCOMPARE(TempData::getuserdata()->password, QString("New-Pw2"));
        UserModel stored;
        stored.username = "xiaoming";
        QString why;
        QVERIFY(UserSecrets::load(stored, &why));
        QCOMPARE(stored.password, QString("New-Pw2"));
    }

    void differingNewPasswordsSendNothing()
    {
        loginAs("xiaoming", "Old-Pw1", "tok-old");
        ChangePsdVC vc;
        vc.setProperty("psdText1", "Old-Pw1");
        vc.setProperty("psdText2", "New-Pw2");
        vc.setProperty("psdText3", "New-Pw3");
        ToastLog shown;
        vc.change();
        // The mismatch is caught before anything is sent, so the toast is already there without
        // waiting.
        QCOMPARE(shown.texts, QStringList{"两次输入的新密码不一致"});
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());
        QCOMPARE(vc.property("psdText3").toString(), QString("New-Pw3"));
    }

    void whatAFailedChangeLeaves_data()
    {
        // The login column is a default Response in rows where the login is never sent.
        QTest::addColumn<Response>("change");
        QTest::addColumn<Response>("login");
        QTest::addColumn<QStringList>("apis");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("change refused") << Response::refused("当前密码错误") << Response() << QStringList{"modify_pwd"}
                                        << QStringList{"当前密码错误"};
        // A 500 status with an empty body shows the generic network toast instead of a message
        // from the service.
        QTest::newRow("change lost") << Response::raw(500, "") << Response() << QStringList{"modify_pwd"}
                                     << QStringList{QString::fromUtf8(HTTP::NetworkToast)};
        // The change is accepted, but the login with the new password is refused. Both toasts
        // appear, and the session is compared below against its state from before the change.
        QTest::newRow("new login refused") << Response::ok(QJsonValue::Null) << Response::refused("登录失败")
                                           << QStringList{"modify_pwd", "login"} << QStringList{"修改成功", "登录失败"};
    }

    void whatAFailedChangeLeaves()
    {
        QFETCH(Response, change);
        QFETCH(Response, login);
        QFETCH(QStringList, apis);
        QFETCH(QStringList, toasts);
        loginAs("xiaoming", "Old-Pw1", "tok-old");
        const auto before = TempData::getuserdata();
        ChangePsdVC vc;
        QSignalSpy popped(&vc, &ChangePsdVC::pop);
        vc.setProperty("psdText1", "Old-Pw1");
        vc.setProperty("psdText2", "New-Pw2");
        vc.setProperty("psdText3", "New-Pw2");
        m_peer->respond("modify_pwd", change);
        m_peer->respond("login", login);
        ToastLog shown;
        vc.change();
        QTRY_COMPARE(shown.texts, toasts);
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), apis);
        QCOMPARE(popped.size(), 0);
        // Whatever failed, the current user is the one from before and the screen stays, with its
        // fields kept.
        QCOMPARE(TempData::getuserdata(), before);
        QCOMPARE(vc.property("psdText2").toString(), QString("New-Pw2"));
        // busy clears once the last reply has been handled.
        QTRY_VERIFY(!vc.busy());
    }

    void aSecondSubmitWhileTheChangeIsUnderWaySendsNothing()
    {
        loginAs("xiaoming", "Old-Pw1", "tok-old");
        ChangePsdVC vc;
        // psdText1 is left unset; the change is still sent.
        vc.setProperty("psdText2", "New-Pw2");
        vc.setProperty("psdText3", "New-Pw2");
        m_peer->respond("modify_pwd", Response::ok(QJsonValue::Null));
        // Holding the login keeps the change under way, so the second submit below comes while the
        // screen is busy.
        m_peer->respond("login", Response::refused("登录失败").heldBack());
        vc.change();
        QTRY_COMPARE(m_peer->requests.size(), 2); // the change, then its new login, held
        // This second submit comes while busy and sends nothing; nothingMoreArrives and apis
        // confirm it after the release.
        vc.change();
        QVERIFY(vc.busy());
        m_peer->release();
        QTRY_VERIFY(!vc.busy());
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), (QStringList{"modify_pwd", "login"}));
    }
};

QTEST_MAIN(PasswordsTest)
#include "tst_passwords.moc"
