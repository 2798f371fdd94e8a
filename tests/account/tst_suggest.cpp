// "意见反馈": the content as it travels, every tap a request, and a text too long for the
// envelope refused before anything is sent.
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "account/SuggestVC.h"
#include "store/TempData.h"

#include <QtTest>
#include <memory>

using Response = TestPeer::Response;

namespace {
// A logged-in user with a name and a token, used by the tests that submit while logged in.
UserModel player()
{
    UserModel user;
    user.username = QStringLiteral("xiaoming");
    user.token = QStringLiteral("tok-42");
    return user;
}

QString chinese(int count)
{
    // count copies of a single Chinese character, used to size text against roomLeft.
    return QString(count, QChar(0x5929)); // 天
}
} // namespace

class SuggestTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        // Runs before every test, so each starts logged out with a new peer.
        m_env.restart(); // logged out, as at a new start
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
    }

    // The content is percent-encoded while qq and mobile go as typed, space included. When logged
    // out, token and username appear as (null).
    void contentIsEncodedAndContactsGoAsTyped_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("paramText");
        QTest::newRow("line break and chinese, logged in")
            << true << "好玩\nok"
            << "api=my_jianyi&content=%E5%A5%BD%E7%8E%A9%0Aok&mobile=138 0013&qq=10001&tgid=8999"
               "&token=tok-42&username=xiaoming";
        // The & and = in the content are escaped, so the content cannot split into an extra qq
        // parameter.
        QTest::newRow("separators stay inside, logged out")
            << false << "a&qq=1"
            << "api=my_jianyi&content=a%26qq%3D1&mobile=138 0013&qq=10001&tgid=8999&token=(null)&username=(null)";
    }

    void contentIsEncodedAndContactsGoAsTyped()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, content);
        QFETCH(QString, paramText);
        if (loggedIn)
            TempData::setuserdata(player());
        SuggestVC vc;
        QCOMPARE(vc.title(), QStringLiteral("意见反馈"));
        // The arguments are qq, mobile and content, in that order; the expected paramText above
        // lists them by key name.
        vc.submitSuggest(QStringLiteral("10001"), QStringLiteral("138 0013"), content);
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QCOMPARE(m_peer->requests.constFirst().paramText(), paramText);
    }

    void everyTapSendsAndEachAnswerIsShown()
    {
        m_peer->respond(QStringLiteral("my_jianyi"), Response::ok(QJsonValue::Null));
        // Two replies are queued for the same api and are consumed one per request.
        m_peer->respond(QStringLiteral("my_jianyi"), Response::refused(QStringLiteral("请填写联系方式")));
        ToastLog log;
        SuggestVC vc;
        // Empty contact fields do not stop a request; each tap sends one.
        vc.submitSuggest(QString(""), QString(""), QStringLiteral("短"));
        vc.submitSuggest(QString(""), QString(""), QStringLiteral("短"));
        QTRY_COMPARE(log.texts.size(), 2);
        QCOMPARE(m_peer->apis(), (QStringList{"my_jianyi", "my_jianyi"}));
        // Sorted because the order in which the two answers are shown is not fixed.
        log.texts.sort();
        QCOMPARE(log.texts, (QStringList{"提交成功", "请填写联系方式"}));
    }

    // Sent is sent: the success shows after the screen has closed, so nobody submits twice.
    void theOutcomeIsToldAfterTheScreenHasGone()
    {
        m_peer->respond(QStringLiteral("my_jianyi"), Response::ok(QJsonValue::Null).heldBack());
        {
            SuggestVC vc;
            vc.submitSuggest(QStringLiteral("10001"), QString(), QStringLiteral("好玩"));
            QTRY_COMPARE(m_peer->requests.size(), 1);
        }
        ToastLog log;
        m_peer->release();
        QTRY_COMPARE(log.texts, QStringList{"提交成功"});
    }

    void roomLeftFollowsTheEnvelopeLimit()
    {
        TempData::setuserdata(player());
        SuggestVC vc;
        // The room left with empty content is the baseline; each Chinese character then takes one
        // unit.
        const int room = vc.roomLeft(QStringLiteral("10001"), QStringLiteral("13800138000"), QString());
        QVERIFY(room > 50);
        // Every Chinese character takes nine bytes on the wire, so each one typed uses one unit.
        QCOMPARE(vc.roomLeft("10001", "13800138000", chinese(10)), room - 10);
        // Worked numbers: room characters leave 0, and one more gives -1, which is the case
        // submitSuggest refuses.
        QCOMPARE(vc.roomLeft("10001", "13800138000", chinese(room)), 0);
        QCOMPARE(vc.roomLeft("10001", "13800138000", chinese(room + 1)), -1);
        // Longer contact fields leave less room for the text.
        QVERIFY(vc.roomLeft(QString(100, '1'), "13800138000", QString()) < room);
    }

    void tooLongSendsNothingAndSaysSo()
    {
        TempData::setuserdata(player());
        SuggestVC vc;
        // Measured with the same contact fields submitSuggest gets below, so room plus one is
        // exactly one over the limit.
        const int room = vc.roomLeft(QStringLiteral("10001"), QString(), QString());
        ToastLog log;
        vc.submitSuggest(QStringLiteral("10001"), QString(), chinese(room + 1));
        // The refusal is shown at once, without waiting, and no request is sent.
        QCOMPARE(log.texts, QStringList{"反馈内容过长，请精简后再提交"});
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());

        // The longest text that fits is sent.
        vc.submitSuggest(QStringLiteral("10001"), QString(), chinese(room));
        QTRY_COMPARE(m_peer->requests.size(), 1);
        QCOMPARE(m_peer->requests.last().api(), QStringLiteral("my_jianyi"));
    }
};

QTEST_GUILESS_MAIN(SuggestTest)
#include "tst_suggest.moc"
