// Every operation's parameter text as the peer receives it, and both wire forms byte for byte.
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "service/ServerController.h"

#include <QtTest>

using Call = std::function<void()>;
// Drives each ServerController operation against a local TestPeer and checks the parameter text
// the peer decodes from its envelope, then the body bytes themselves. Each row's Call starts one
// asynchronous request, and init empties the peer's record so a row sees only its own request. The
// blocking synchronousLogin sends the envelope itself as the data value, while asynchronous calls
// form-encode it once more. Texts too long for the envelope are refused before sending, and a cid_
// marker changes the tgid that every request carries.
Q_DECLARE_METATYPE(Call)

class OperationsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    TestPeer m_peer;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.listen());
        TestEnvironment::useService(m_peer.url());
        AppConfig config = AppConfig::current();
        // A home with no _CodeSignature gives the default channel, which is 8999 in the expected
        // texts.
        config.resourcesDir = m_env.home(); // no marker: the default channel
        AppConfig::setCurrent(config);
    }

    void init() { m_peer.requests.clear(); }

    void parameterText_data()
    {
        using SC = ServerController;
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("expected");
        // A default QString is null, not empty: null values are written as "(null)", while ""
        // gives an empty value, as the getVeriCode row shows.
        const QString n; // an absent text value
        QTest::newRow("login") << Call([] { SC::loginWithUsername("demo", "pw", nullptr, {}, {}); })
                               << "api=login&password=pw&tgid=8999&username=demo";
        QTest::newRow("login logged out") << Call([n] { SC::loginWithUsername(n, n, nullptr, {}, {}); })
                                          << "api=login&password=(null)&tgid=8999&username=(null)";
        QTest::newRow("register") << Call([] { SC::regWithUsername("u1", "a", "b", nullptr, {}, {}); })
                                  << "api=register&password=a&password1=b&tgid=8999&username=u1";
        QTest::newRow("get_pwd") << Call([] { SC::getBackPassword("u1", "np", "123456", nullptr, {}, {}); })
                                 << "api=get_pwd&code=123456&password=np&tgid=8999&username=u1";
        QTest::newRow("getVeriCode empty user") << Call([] { SC::getCode("", "13800138000", nullptr, {}, {}); })
                                                << "api=getVeriCode&mobile=13800138000&tgid=8999&username=";
        QTest::newRow("modify_pwd") << Call([] { SC::changePassword("u1", "new", "old", "tk", nullptr, {}, {}); })
                                    << "api=modify_pwd&oldpassword=old&password=new&tgid=8999&token=tk&username=u1";
        QTest::newRow("user_bound_mobile")
            << Call([] { SC::bondPhone("u1", "654321", "139", "tk", nullptr, {}, {}); })
            << "api=user_bound_mobile&code=654321&mobile=139&tgid=8999&token=tk&username=u1";
        // Traced from the two gamelist rows, the arguments are in this order: gamename, zimu,
        // plat_id, genre_name, page, client_type, sort.
        QTest::newRow("gamelist") << Call([] {
            SC::getGameList("", "", "2", "", 1, "2", 1, nullptr, {}, {});
        }) << "api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1&tgid=8999&zimu=";
        QTest::newRow("gamelist filters") << Call([] {
            // Values go in as given: the already-encoded gamename stays %E6%98%9F, and "a&b=c"
            // adds a b=c pair of its own, so free text has to be encoded before it is passed.
            SC::getGameList("%E6%98%9F", "X", "", "a&b=c", 12, "4", 3, nullptr, {}, {});
        }) << "api=gamelist&client_type=4&gamename=%E6%98%9F&genre_name=a&b=c&page=12&plat_id=&sort=3&tgid=8999&zimu=X";
        QTest::newRow("indexlunbo") << Call([] { SC::getImage("2", nullptr, {}, {}); })
                                    << "api=indexlunbo&client_type=2&tgid=8999";
        QTest::newRow("gameinfo") << Call([] { SC::getGameInfo("17", "235", "2", nullptr, {}, {}); })
                                  << "api=gameinfo&gameid=235&id=17&plat_id=2&tgid=8999";
        QTest::newRow("hotsearchgame") << Call([] { SC::getHotGame("3", nullptr, {}, {}); })
                                       << "api=hotsearchgame&plat_id=3&tgid=8999";
        // Page 0 leaves the page key out; page 2 adds it.
        QTest::newRow("cardlist page 0") << Call([] { SC::getGiftList("2", "235", "", 0, nullptr, {}, {}); })
                                         << "api=cardlist&gameid=235&gamename=&plat_id=2&tgid=8999";
        QTest::newRow("cardlist page 2") << Call([] { SC::getGiftList("2", "", "x", 2, nullptr, {}, {}); })
                                         << "api=cardlist&gameid=&gamename=x&page=2&plat_id=2&tgid=8999";
        QTest::newRow("mycardstrlist") << Call([] { SC::getMyGiftList("2", "u1", "tk", nullptr, {}, {}); })
                                       << "api=mycardstrlist&plat_id=2&tgid=8999&token=tk&username=u1";
        QTest::newRow("getcard") << Call([] { SC::getGift("2", "u1", "tk", "5001", "235", nullptr, {}, {}); })
                                 << "api=getcard&cardid=5001&gameid=235&plat_id=2&tgid=8999&token=tk&username=u1";
        QTest::newRow("my_jianyi") << Call([] {
            SC::submitSuggest("u1", "tk", "139", "10001", "text", nullptr, {}, {});
        }) << "api=my_jianyi&content=text&mobile=139&qq=10001&tgid=8999&token=tk&username=u1";
        QTest::newRow("kaifubiao") << Call([] { SC::getOpenServerList(3, 2, nullptr, {}, {}); })
                                   << "api=kaifubiao&plat_id=3&tgid=8999&type=2";
        QTest::newRow("gamegenrelist") << Call([] { SC::getGenretypeList("2", nullptr, {}, {}); })
                                       << "api=gamegenrelist&plat_id=2&tgid=8999";
        QTest::newRow("getversion") << Call([] { SC::getVersion(nullptr, {}, {}); })
                                    << "api=getversion&tgid=8999&type=2";
        QTest::newRow("sharejson") << Call([] { SC::getShare(nullptr, {}, {}); }) << "api=sharejson&tgid=8999&type=2";
        QTest::newRow("downloadgame") << Call([] { SC::downGame("2", "235", "3", nullptr, {}, {}); })
                                      << "api=downloadgame&client_type=3&gameid=235&plat_id=2&tgid=8999";
    }

    void parameterText()
    {
        QFETCH(Call, call);
        QFETCH(QString, expected);
        call();
        // The call only starts the request, so the peer is polled until it has recorded one.
        QTRY_COMPARE(m_peer.requests.size(), 1);
        const TestPeer::Request &request = m_peer.requests.first();
        QVERIFY(request.envelope.ok());
        QCOMPARE(request.paramText(), expected);
        // Every operation posts to this one path; only the text differs.
        QCOMPARE(request.path, QByteArray("/index.php/Zubeka"));

        // Asynchronous wire form: "data=" + the envelope form-encoded: "%" → %25, "=" → %3D.
        QCOMPARE(request.contentType, QByteArray("application/x-www-form-urlencoded"));
        // jiami is run again on the expected text and must give the same envelope, so the
        // encryption involves no random IV or salt.
        const QString envelope = ServerController::jiami(expected).value();
        // "%" is escaped before "=", because otherwise the "%" of each new %3D would itself become
        // %25; a %2B in the envelope is sent as %252B.
        QCOMPARE(request.rawBody, "data=" + envelope.toLatin1().replace("%", "%25").replace("=", "%3D"));
    }

    void synchronousLoginSendsTheRawEnvelope()
    {
        // The blocking call reads the queued reply, so the reply is queued first; the reply's data
        // object comes back inside the whole JSON.
        m_peer.enqueue(TestPeer::Response::ok(QJsonObject{{"username", "demo"}, {"token", "t1"}}));
        const auto reply = ServerController::synchronousLogin("demo", "p1");
        QVERIFY(reply.has_value());
        QCOMPARE(reply->value("data").toObject().value("token").toString(), QString("t1"));
        // There is no waiting here because synchronousLogin returns only after the exchange, so
        // the request is already recorded.
        QCOMPARE(m_peer.requests.size(), 1);
        // The envelope of "api=login&password=p1&tgid=8999&username=demo", made with OpenSSL.
        QCOMPARE(m_peer.requests.first().rawBody,
                 QByteArray("data=isirIaVtvGagbtGJQ/"
                            "OIER4lRQ8NMJ1AC0RLX8ny%2B5vv7HlQVH7ftmD%"
                            "2BBJGk8tfAw67MueEryOttvfGHjvNle3PKzyBHQc5xfqAJu4rpQf1NhVHwxEEtLA=="));
    }

    void tooLongForTheEnvelopeSendsNothing()
    {
        QString error;
        bool succeeded = false;
        // 1100 characters push the plaintext past 1023 bytes, so jiami fails. The failure
        // callback's text then names that limit, one toast is shown, and the peer never sees a
        // request.
        QTest::ignoreMessage(QtWarningMsg, "DES加密失败");
        ToastLog shown;
        ServerController::submitSuggest(
            "u1", "tk", "", "", QString(1100, 'x'), nullptr, [&](const QJsonValue &) { succeeded = true; },
            [&](const QString &e) { error = e; });
        QTRY_VERIFY(!error.isEmpty());
        QVERIFY(error.contains("1023"));
        QCOMPARE(shown.texts, QStringList{"输入的内容过长，无法发送"});
        QVERIFY(!succeeded);
        QVERIFY(m_peer.nothingMoreArrives());
        QCOMPARE(m_peer.requests.size(), 0);
    }

    void markerChannelTravelsWithEveryRequest()
    {
        QTemporaryDir resources;
        // A directory named cid_1234 counts as the marker; the previous resources directory is put
        // back afterwards so later tests get 8999.
        QDir(resources.path()).mkpath("_CodeSignature/cid_1234");
        AppConfig config = AppConfig::current();
        const QString previous = config.resourcesDir;
        config.resourcesDir = resources.path();
        AppConfig::setCurrent(config);
        ServerController::getVersion(nullptr, {}, {});
        QTRY_COMPARE(m_peer.requests.size(), 1);
        QCOMPARE(m_peer.requests.first().value("tgid"), QString("1234"));
        config.resourcesDir = previous;
        AppConfig::setCurrent(config);
    }
};

QTEST_GUILESS_MAIN(OperationsTest)
#include "tst_operations.moc"
