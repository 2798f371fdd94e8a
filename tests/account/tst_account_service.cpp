// A whole account life against ovenda-service, through the screens' own classes and the
// desktop keyring: register, log out, log in, start again, claim a gift pack, bind a phone
// with the code the service logs, recover the password with a code, change it, and log in
// with the new one.
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "ToastLog.h"
#include "account/BondPhoneVC.h"
#include "account/ChangePsdVC.h"
#include "account/ForgetPsdVC.h"
#include "account/LoginVC.h"
#include "account/MineVC.h"
#include "app/kit/OverlayCenter.h"
#include "catalogue/GiftClaim.h"
#include "service/HTTP.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"
#include "store/GiftModel.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {
const QString Name = QStringLiteral("lvxingzhe");
const QString Mobile = QStringLiteral("13912345678");
const QString MaskedMobile = QStringLiteral("139****5678");
const QStringList Passwords{QStringLiteral("Start-Pw1"), QStringLiteral("Reset-Pw2"), QStringLiteral("Change-Pw3")};
} // namespace

class AccountServiceTest : public QObject
{
    Q_OBJECT
    QString m_keyringHome = qEnvironmentVariable("OVENDA_KEYRING_HOME");
    TestEnvironment m_env;
    ServiceProcess m_service;
    OverlayCenter m_overlays;

    // Logs in through the login screen as a person would; true when it closed.
    static bool logIn(const QString &password)
    {
        LoginVC vc;
        QSignalSpy dismissed(&vc, &LoginVC::dismiss);
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);
        vc.viewDidLoad();
        vc.setProperty("loginText2", password);
        vc.login();
        return QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000) && dismissed.size() == 1;
    }

    void logOut()
    {
        MineVC mine;
        mine.exitAccount();
        m_overlays.chooseAlertAction(1);
    }

    // The code of the newest SMS to the bound phone, once the request asking for it was answered.
    QString smsCode(ToastLog &shown)
    {
        if (!QTest::qWaitFor([&] { return shown.texts.contains(QStringLiteral("短信已发送，请注意查收!")); }, 20000))
            return {};
        return m_service.logCaughtUp() ? m_service.smsCode(MaskedMobile) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!m_keyringHome.isEmpty(), "run through ctest: it starts a private Secret Service first");
        QCoreApplication::setApplicationName(QStringLiteral("ovenda"));
        // The context was made before the app had its name: its database is made here, where
        // the app keeps it.
        QCOMPARE(DBHelper::prepare().kind, DBHelper::Opening::Ready);
        QVERIFY2(m_service.start(), qPrintable(m_service.log()));
        TestEnvironment::useService(m_service.url(), 20000);
    }

    void wholeAccountLife()
    {
        // Register.
        {
            LoginVC vc;
            QSignalSpy dismissed(&vc, &LoginVC::dismiss);
            MineVC mine;
            vc.setDelegete(&mine);
            vc.to_register();
            vc.setProperty("registerText1", Name);
            vc.setProperty("registerText2", Passwords[0]);
            vc.setProperty("registerText3", Passwords[0]);
            vc.registerUser();
            QVERIFY(dismissed.wait(20000));
            QVERIFY(mine.successImgShown());
        }
        QCOMPARE(TempData::getuserdata()->username, Name);

        // Log out, log in again, and start again as the next run of the app would.
        logOut();
        QVERIFY(!TempData::getuserdata());
        QCOMPARE(UserHelper::restoreSession(), UserHelper::Restore::LoggedOut);
        QVERIFY(logIn(Passwords[0]));
        const UserModel loggedIn = *TempData::getuserdata();
        TempData::setuserdata(std::nullopt);
        QCOMPARE(UserHelper::restoreSession(), UserHelper::Restore::LoggedInAgain);
        const UserModel restored = *TempData::getuserdata();
        QCOMPARE(restored.username, loggedIn.username);
        QCOMPARE(restored.uid, loggedIn.uid);
        QCOMPARE(restored.password, loggedIn.password);
        QCOMPARE(restored.autologin, 1);
        QVERIFY(!restored.token.isEmpty());

        // Claim a gift pack and see its code.
        {
            QJsonArray packs;
            ServerController::getGiftList(
                "2", "", "", 0, nullptr,
                [&](const QJsonValue &reply) { packs = Reply::data(reply).toObject().value("list").toArray(); }, {});
            QTRY_VERIFY_WITH_TIMEOUT(!packs.isEmpty(), 20000);
            ToastLog shown;
            GiftClaim::claim(GiftModel::modelWithDict(packs.first().toObject()));
            QTRY_COMPARE_WITH_TIMEOUT(shown.texts.size(), 1, 20000);
            QVERIFY2(shown.texts.first().startsWith("礼包领取成功，兑换码---"), qPrintable(shown.texts.first()));
        }

        // Bind a phone with the code the service sent to it.
        {
            BondPhoneVC vc;
            QSignalSpy popped(&vc, &BondPhoneVC::pop);
            ToastLog shown;
            vc.setProperty("mobileText", Mobile);
            vc.getCode();
            const QString code = smsCode(shown);
            QVERIFY2(!code.isEmpty(), qPrintable(m_service.log()));
            vc.setProperty("codeText", code);
            vc.bond();
            QVERIFY(popped.wait(20000));
        }
        QCOMPARE(TempData::getuserdata()->mob, Mobile);

        // Forget the password: recover it with a code to the bound phone.
        logOut();
        {
            ForgetPsdVC vc;
            QSignalSpy popped(&vc, &ForgetPsdVC::pop);
            ToastLog shown;
            vc.setProperty("accTextField", Name);
            vc.getCode();
            const QString code = smsCode(shown);
            QVERIFY2(!code.isEmpty(), qPrintable(m_service.log()));
            vc.setProperty("codeTextField", code);
            vc.setProperty("psdTextField", Passwords[1]);
            vc.contain();
            QVERIFY(popped.wait(20000));
        }
        {
            ToastLog shown;
            QVERIFY(!logIn(Passwords[0]));
            QCOMPARE(shown.texts, QStringList{"用户名或密码错误"});
        }
        QVERIFY(logIn(Passwords[1]));
        QCOMPARE(TempData::getuserdata()->mob, Mobile);

        // Change it, which logs in again with the new one.
        {
            ChangePsdVC vc;
            QSignalSpy popped(&vc, &ChangePsdVC::pop);
            vc.setProperty("psdText1", Passwords[1]);
            vc.setProperty("psdText2", Passwords[2]);
            vc.setProperty("psdText3", Passwords[2]);
            vc.change();
            QVERIFY(popped.wait(20000));
        }
        QCOMPARE(TempData::getuserdata()->password, Passwords[2]);
        logOut();
        QVERIFY(logIn(Passwords[2]));

        // No password or token was ever written to a file.
        for (const QString &secret : Passwords + QStringList{loggedIn.token, TempData::getuserdata()->token})
            QCOMPARE(TestEnvironment::filesContaining(m_env.home(), secret), QStringList());
    }
};

QTEST_MAIN(AccountServiceTest)
#include "tst_account_service.moc"
