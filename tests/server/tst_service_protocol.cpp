// The service's receiving side: both wire forms, requests from an independent encoder,
// refusals of broken envelopes, and many clients at once.
#include "ServiceCall.h"
#include "ServiceProcess.h"
#include "TestEnvironment.h"
#include "service/EncDec.h"
#include "service/ServerController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QtTest>

// Runs the service as a separate process and reaches it four ways: through the client's
// ServerController, QNetworkAccessManager, openssl with curl, and the command-line client.
class ServiceProtocolTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    ServiceProcess m_service;
    QNetworkAccessManager m_manager;

    // status stays 0 when no HTTP status arrived, and isJson is false when the body is not a JSON
    // object.
    struct Answer
    {
        int status = 0;
        QJsonObject reply;
        bool isJson = false;
    };

    Answer post(const QByteArray &body, QNetworkAccessManager::Operation verb = QNetworkAccessManager::PostOperation)
    {
        QNetworkRequest request(m_service.endpoint());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply
            = verb == QNetworkAccessManager::PostOperation ? m_manager.post(request, body) : m_manager.get(request);
        // The spy is connected before isFinished is checked, so a finish that happens between the
        // check and the wait is still recorded.
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(60000);
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        answer.isJson = document.isObject();
        answer.reply = document.object();
        reply->deleteLater();
        return answer;
    }

    static QByteArray envelopeBody(const QString &paramText)
    {
        // The encrypted Base64 is percent-encoded, so "+" and "/" survive form decoding on the
        // service side.
        return "data=" + QUrl::toPercentEncoding(*ServerController::jiami(paramText));
    }

    // Runs a shell pipeline and returns its stdout, trimmed.
    static QByteArray shell(const QString &script)
    {
        QProcess process;
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        (void)waitUntilEnded(process);
        return process.readAllStandardOutput().trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.log()));
        // Points the client code, ServerController and ServiceCall, at this service process.
        TestEnvironment::useService(m_service.url(), 30000);
        AppConfig config = AppConfig::current();
        config.resourcesDir = m_env.home(); // no channel marker: 8999
        AppConfig::setCurrent(config);
    }

    void bothWireFormsAreUnderstood()
    {
        // The asynchronous form (form-encoded) through the client's own transport...
        const QJsonObject version = ServiceCall::run(
            [](SuccessBlock ok, FailureBlock fail) { ServerController::getVersion(nullptr, ok, fail); });
        QCOMPARE(version.value("state").toString(), QString("ok"));
        // ...and the synchronous form ("data=" + the raw envelope).
        const auto login = ServerController::synchronousLogin("demo", "demo1234");
        QVERIFY(login);
        QCOMPARE(login->value("state").toString(), QString("ok"));
        QCOMPARE(login->value("data").toObject().value("username").toString(), QString("demo"));
    }

    void requestFromOpenSslAndCurl_data()
    {
        QTest::addColumn<QString>("curlData");
        // curl form-encodes the Base64 text itself; the raw form writes "+" as "%2B" by hand.
        QTest::newRow("form-encoded") << QString("--data-urlencode \"data=$b64\"");
        // sed turns each "+" into "%2B", since that byte would otherwise decode to a space in a
        // form value; the other Base64 characters pass as they are.
        QTest::newRow("raw envelope") << QString("--data-binary \"data=$(printf %s \"$b64\" | sed 's/+/%2B/g')\"");
    }

    void requestFromOpenSslAndCurl()
    {
        QFETCH(QString, curlData);
        const QString text = "api=login&password=demo1234&tgid=8999&username=demo";
        // openssl -K takes the key in hex; the same value is used again as the IV.
        const QByteArray keyHex = QByteArray("r5tw8k1z").toHex();
        // The sign is the MD5 hex digest of the text followed by a suffix, cut from openssl's "-r"
        // output and uppercased, then appended as &sign=. OpenSSL 3 keeps DES in the legacy
        // provider, and -A keeps the Base64 on one line.
        const QString script
            = QString(
                  "text='%1'; sign=$(printf %s \"${text}p3xq7m2d\" | openssl dgst -md5 -r | cut -c1-32 | tr a-f A-F);"
                  " b64=$(printf %s \"$text&sign=$sign\" | openssl enc -des-cbc -K %2 -iv %2 -provider legacy"
                  " -provider default -base64 -A);"
                  " curl -s -X POST %3 %4")
                  .arg(text, QString::fromLatin1(keyHex), m_service.endpoint().toString(), curlData);
        const QJsonObject reply = QJsonDocument::fromJson(shell(script)).object();
        QCOMPARE(reply.value("state").toString(), QString("ok"));
        QCOMPARE(reply.value("data").toObject().value("username").toString(), QString("demo"));
        // The token must be 32 characters long.
        QCOMPARE(reply.value("data").toObject().value("token").toString().size(), 32);
    }

    void brokenRequestsAreRefusedWithJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("msg");
        const QString version = "api=getversion&tgid=8999&type=2";
        const QByteArray valid = envelopeBody(version);
        // unsigned_ carries no sign, badSign carries 32 'A's, and otherKey is encrypted with a
        // different key, so it fails at decryption before any sign check.
        const QByteArray unsigned_ = "data=" + QUrl::toPercentEncoding(*EncDec::encryptUseDES(version));
        const QByteArray badSign
            = "data=" + QUrl::toPercentEncoding(*EncDec::encryptUseDES(version + "&sign=" + QString(32, 'A')));
        const QByteArray otherKey
            = "data=" + QUrl::toPercentEncoding(*EncDec::encryptUseDES(version + "&sign=x", "zzzzzzzz"));
        QTest::newRow("garbage") << QByteArray("hello world") << "请求缺少data参数";
        QTest::newRow("empty body") << QByteArray() << "请求缺少data参数";
        QTest::newRow("not base64") << QByteArray("data=@@@!!") << "请求数据无法解密";
        // Cut a little past half, so the Base64 no longer decrypts.
        QTest::newRow("truncated base64") << valid.left(valid.size() / 2 + 3) << "请求数据无法解密";
        QTest::newRow("other des key") << otherKey << "请求数据无法解密";
        QTest::newRow("no sign") << unsigned_ << "请求缺少签名";
        QTest::newRow("bad sign") << badSign << "签名校验失败";
        // What the client named is not repeated back to it, whatever it holds.
        QTest::newRow("unknown api") << envelopeBody("api=nosuch&tgid=8999") << "未知的接口";
        QTest::newRow("unknown api with markup")
            << envelopeBody("api=<img src=x onerror=alert(1)>&tgid=8999") << "未知的接口";
        QTest::newRow("no api") << envelopeBody("tgid=8999") << "请求缺少api参数";
        // One megabyte of 'A' after "data=".
        QTest::newRow("1 MB body") << QByteArray("data=") + QByteArray(1024 * 1024, 'A') << "请求数据过大";
    }

    void brokenRequestsAreRefusedWithJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, msg);
        const Answer answer = post(body);
        // Refusals are still status 200 with a JSON error envelope, unlike the outage answers.
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.isJson);
        QCOMPARE(answer.reply.value("state").toString(), QString("error"));
        QCOMPARE(answer.reply.value("msg").toString(), msg);
        // The service keeps serving.
        QCOMPARE(post(envelopeBody("api=getversion&tgid=8999&type=2")).reply.value("state").toString(), QString("ok"));
        QVERIFY(m_service.isRunning());
    }

    void getOnTheEndpointIsRefusedWithJson()
    {
        // A GET carries no body at all.
        const Answer answer = post({}, QNetworkAccessManager::GetOperation);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.reply.value("state").toString(), QString("error"));
        QVERIFY(!answer.reply.value("msg").toString().isEmpty());
    }

    void manyClientsAtOnce()
    {
        // Command-line callers and in-process requests, all in flight together, each
        // getting the answer to its own question.
        QList<QProcess *> callers;
        // Six command-line callers ask for ids 1 to 6 and 34 in-process requests for ids 7 to 40,
        // and all are started before any is awaited.
        for (int id = 1; id <= 6; ++id) {
            auto *process = new QProcess(this);
            process->start(qEnvironmentVariable("OVENDA_BIN_DIR") + "/ovenda-cli",
                           {"--service", m_service.url().toString(), "--resources", m_env.home(), "call", "getGameInfo",
                            QString::number(id), "", "2"});
            callers << process;
        }
        QList<QNetworkReply *> replies;
        for (int id = 7; id <= 40; ++id) {
            QNetworkRequest request(m_service.endpoint());
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            replies << m_manager.post(request,
                                      envelopeBody(QString("api=gameinfo&gameid=&id=%1&plat_id=2&tgid=8999").arg(id)));
        }
        for (int i = 0; i < replies.size(); ++i) {
            QNetworkReply *reply = replies.at(i);
            if (!reply->isFinished())
                QSignalSpy(reply, &QNetworkReply::finished).wait(60000);
            const QJsonObject game = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
            // Replies are read in the order they were sent, so reply i must carry id i + 7.
            QCOMPARE(game.value("id").toString(), QString::number(i + 7));
            reply->deleteLater();
        }
        // The callers have usually ended while the replies above were awaited.
        for (int i = 0; i < callers.size(); ++i) {
            QVERIFY(waitUntilEnded(*callers.at(i)));
            // Standard error is printed before the exit code is compared, so a failing caller
            // shows why it failed.
            if (callers.at(i)->exitCode() != 0)
                qWarning().noquote() << "caller" << i + 1 << "said:" << callers.at(i)->readAllStandardError();
            QCOMPARE(callers.at(i)->exitCode(), 0);
            const QJsonObject reply = QJsonDocument::fromJson(callers.at(i)->readAllStandardOutput()).object();
            QCOMPARE(reply.value("data").toObject().value("id").toString(), QString::number(i + 1));
        }
    }

    void everyRequestIsLoggedOnce()
    {
        // Lines of earlier requests may still be on their way; counting starts once they are in.
        QVERIFY(m_service.logCaughtUp());
        // Only lines for the service endpoint's path are counted.
        const int before = m_service.log().count("POST /index.php/Zubeka");
        post(envelopeBody("api=getversion&tgid=8999&type=2"));
        post("garbage");
        // One line each for the valid request and for the garbage one, which must be logged even
        // though it was refused.
        QTRY_COMPARE_WITH_TIMEOUT(m_service.log().count("POST /index.php/Zubeka"), before + 2, 30000);
        QVERIFY(m_service.log().contains("api=getversion sign=ok state=ok"));
        QVERIFY(m_service.log().contains("sign=no-data state=error"));
    }
};

QTEST_GUILESS_MAIN(ServiceProtocolTest)
#include "tst_service_protocol.moc"
