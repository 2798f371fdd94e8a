// Phone binding: the code request names only the number, the binding carries the session's
// name and token, and an accepted binding changes the session's number alone.
#include "AccountRecords.h"
#include "ManualTicks.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "account/BondPhoneVC.h"
#include "app/kit/SmsCountdown.h"
#include "service/HTTP.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QFile>
#include <QtTest>
#include <memory>

using Response = TestPeer::Response;

Q_DECLARE_METATYPE(Response)

class BondPhoneTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // Serves the replies each test arranges with respond() and records the requests it gets; it is
    // rebuilt in init, so requests holds only the current test's traffic.
    std::unique_ptr<TestPeer> m_peer;
    // The binding screen's countdown, driven by hand: fire() advances it one tick and active tells
    // whether it was started. It is replaced in init together with the install.
    ManualTicks *m_ticks = nullptr;

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("ovenda")); }

    // Every test starts from a fresh install with a logged-in session. The later binding tests
    // compare the session's token and password against the values given here.
    void init()
    {
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        startFreshInstall(m_env);
        m_ticks = driveByHand(SmsCountdown::binding());
        UserHelper::startSession("xiaoming", userReply("xiaoming", "tok-5", "", 7), "pw-1");
    }

    // Rows cover a valid number, an empty one and one with spaces and a letter. Each must reach
    // the server unchanged, because only the server's refusal rejects them.
    void codeRequestSendsTheNumberAsTyped_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::newRow("number") << "13900139000";
        QTest::newRow("empty") << "";
        QTest::newRow("spaces and letters") << " 139 00a ";
    }

    void codeRequestSendsTheNumberAsTyped()
    {
        QFETCH(QString, mobile);
        BondPhoneVC vc;
        vc.setProperty("mobileText", mobile);
        // The refusal's message is what the screen toasts, word for word.
        m_peer->respond("getVeriCode", Response::refused("请输入正确的11位手机号码"));
        ToastLog shown;
        vc.getCode();
        QTRY_COMPARE(shown.texts, QStringList{"请输入正确的11位手机号码"});
        // Parameters are sorted by name. The username stays empty even though a session exists,
        // and the mobile value is neither trimmed nor checked.
        QCOMPARE(m_peer->requests.first().paramText(), "api=getVeriCode&mobile=" + mobile + "&tgid=8999&username=");
        // A refused code request must leave the countdown stopped.
        QVERIFY(!m_ticks->active);
    }

    void acceptedCodeRequestStartsTheBindingCountdown()
    {
        BondPhoneVC vc;
        vc.setProperty("mobileText", "13900139000");
        m_peer->respond("getVeriCode", Response::ok(QJsonValue::Null));
        ToastLog shown;
        vc.getCode();
        QTRY_COMPARE(shown.texts, QStringList{"短信已发送，请注意查收!"});
        // One tick after an accepted request leaves 59 seconds on the button, which stays disabled
        // while it counts.
        m_ticks->fire();
        QCOMPARE(vc.codeBtn()->title(), QString("59秒"));
        QVERIFY(!vc.codeBtn()->enabled());
    }

    void bindingChangesOnlyTheSessionsNumber()
    {
        // Snapshot of the remembered user rows before binding, compared again after success.
        const QStringList row = userRows();
        BondPhoneVC vc;
        QSignalSpy popped(&vc, &BondPhoneVC::pop);
        vc.setProperty("mobileText", "13900139000");
        vc.setProperty("codeText", "4821");
        m_peer->respond("user_bound_mobile", Response::ok(QJsonValue::Null));
        ToastLog shown;
        vc.bond();
        // On success the screen asks to be popped exactly once.
        QTRY_COMPARE(popped.size(), 1);
        QCOMPARE(shown.texts, QStringList{"绑定成功"});
        QCOMPARE(m_peer->requests.first().paramText(),
                 QString("api=user_bound_mobile&code=4821&mobile=13900139000&tgid=8999&token=tok-5&username=xiaoming"));
        // Only mob changes; the token and password set in init must survive the binding.
        const auto session = TempData::getuserdata();
        QCOMPARE(session->mob, QString("13900139000"));
        QCOMPARE(session->token, QString("tok-5"));
        QCOMPARE(session->password, QString("pw-1"));
        // The remembered row keeps the old number until the next login.
        QCOMPARE(userRows(), row);
        QCOMPARE(row, QStringList{"xiaoming||8999||7|1|"});
    }

    void refusedBindingChangesNothing_data()
    {
        QTest::addColumn<Response>("reply");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("wrong code") << Response::refused("验证码错误") << QStringList{"验证码错误"};
        // An HTTP 500 with an empty body shows the shared network toast rather than a server
        // message.
        QTest::newRow("lost") << Response::raw(500, "") << QStringList{QString::fromUtf8(HTTP::NetworkToast)};
    }

    void refusedBindingChangesNothing()
    {
        QFETCH(Response, reply);
        QFETCH(QStringList, toasts);
        // The session is compared as a whole afterwards, so neither a refusal nor a lost reply may
        // touch any field of it.
        const auto before = TempData::getuserdata();
        BondPhoneVC vc;
        QSignalSpy popped(&vc, &BondPhoneVC::pop);
        vc.setProperty("mobileText", "13900139000");
        vc.setProperty("codeText", "0000");
        m_peer->respond("user_bound_mobile", reply);
        ToastLog shown;
        vc.bond();
        QTRY_COMPARE(shown.texts, toasts);
        QCOMPARE(popped.size(), 0);
        QCOMPARE(TempData::getuserdata(), before);
        // Both fields keep their text, so the user can correct the code and tap again.
        QCOMPARE(vc.property("mobileText").toString(), QString("13900139000"));
        QCOMPARE(vc.property("codeText").toString(), QString("0000"));
    }

    // The number is bound at the service: leaving the screen first still updates the session.
    void theBindingFinishesAfterItsScreenHasGone()
    {
        // heldBack keeps this reply on the peer until release(), letting the screen be destroyed
        // first.
        m_peer->respond("user_bound_mobile", Response::ok(QJsonValue::Null).heldBack());
        {
            BondPhoneVC vc;
            vc.setProperty("mobileText", "13900139000");
            vc.setProperty("codeText", "0000");
            vc.bond();
            // Waiting for the request to arrive ensures it left before the block ends and vc is
            // destroyed.
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        // The log is created only after the screen is gone, so the toast it catches comes from the
        // late reply.
        ToastLog shown;
        m_peer->release();
        QTRY_COMPARE(shown.texts, QStringList{"绑定成功"});
        QCOMPARE(TempData::getuserdata()->mob, QString("13900139000"));
    }

    // The ended session must not be brought back to life by a success that arrives afterwards.
    void aUserWhoLoggedOutMeanwhileStaysLoggedOut()
    {
        BondPhoneVC vc;
        vc.setProperty("mobileText", "13900139000");
        m_peer->respond("user_bound_mobile", Response::ok(QJsonValue::Null).heldBack());
        vc.bond();
        QTRY_COMPARE(m_peer->requests.size(), 1);
        vc.bond(); // the second tap sends nothing
        // The session ends while the reply is still held back.
        UserHelper::endSession();
        ToastLog shown;
        m_peer->release();
        // The success toast still shows, but getuserdata() stays empty.
        QTRY_COMPARE(shown.texts, QStringList{"绑定成功"});
        QVERIFY(!TempData::getuserdata());
        // nothingMoreArrives together with apis() proves the second tap sent no second binding.
        QVERIFY(m_peer->nothingMoreArrives());
        QCOMPARE(m_peer->apis(), QStringList{"user_bound_mobile"});
    }
};

QTEST_MAIN(BondPhoneTest)
#include "tst_bond_phone.moc"
