// The transport's outcome rules for every kind of reply the network can produce.
#include "FramedReplies.h"
#include "RefusingPort.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/platform/ToolClass.h"
#include "service/HTTP.h"
#include "service/ServerController.h"

#include <QJsonDocument>
#include <QtTest>

using Response = TestPeer::Response;
// Sends requests through ServerController and HTTP to a scripted TestPeer and checks which outcome
// each peer behaviour gives. A 200 carrying one JSON value reaches the success callback, whatever
// the value's type or the content type. A 200 body that is not one JSON value reaches the failure
// callback and the network toast. Other statuses, drops, silence, cut, stalled or dripping
// transfers and redirects off the origin give the toast alone. Each asynchronous exchange shows
// one loading status, dismisses it once and ends with HttpActivity::exchangeFinished, which the
// tests wait on; the blocking synchronousLogin raises an alert instead.
Q_DECLARE_METATYPE(TestPeer::Response)

namespace {
// This is the toast every network-side failure shows; it is compared as a literal, so changing the
// wording fails these tests.
const QString NetworkToast = QStringLiteral("获取网络数据失败，请检查您的网络");

// Callback counts for one exchange; value keeps what the success callback last received.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    QJsonValue value;
};
} // namespace

class TransportTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    TestPeer m_peer;

    // The callbacks hold outcome by reference, so each caller keeps it alive until
    // exchangeFinished; context is passed through as the caller whose deletion skips the
    // callbacks.
    void version(Outcome &outcome, const QObject *context = nullptr)
    {
        ServerController::getVersion(
            context,
            [&outcome](const QJsonValue &v) {
                ++outcome.successes;
                outcome.value = v;
            },
            [&outcome](const QString &) { ++outcome.failures; });
    }

    // Every framing, and a status line, a body short of its declared length, then a reset
    // right after the last byte. Qt may finish such a reply without an error, and does so
    // only some of the time: each shape is tried several times.
    static void framedAndCutReplies()
    {
        FramedReplies::rows();
        const QJsonObject envelope{{"state", "ok"}, {"data", QJsonArray{1}}, {"msg", ""}};
        // whole is the body's byte count, so resetAfter(whole) resets just after the last body
        // byte, while overstated makes Content-Length claim 1 or 1000 bytes more.
        const qsizetype whole = QJsonDocument(envelope).toJson(QJsonDocument::Compact).size();
        QTest::newRow("whole json, 1000 bytes declared more")
            << Response::json(envelope).overstated(1000).resetAfter(int(whole)) << false;
        QTest::newRow("whole json, 1 byte declared more")
            << Response::json(envelope).overstated(1).resetAfter(int(whole)) << false;
        QTest::newRow("json cut after 14 bytes") << Response::json(envelope).resetAfter(14) << false;
    }
    // Each attempt uses its own spies, so every one of the ten attempts must give the expected
    // outcome.
    static constexpr int Attempts = 10;

    // Short enough that a silent peer ends a test quickly, and far above any scripted delay.
    static constexpr int TimeoutMs = 3000;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_peer.listen());
        // TimeoutMs becomes the service's time-out, which the silent, stalled and dripping rows
        // run into.
        TestEnvironment::useService(m_peer.url(), TimeoutMs);
    }

    void init()
    {
        m_peer.requests.clear();
        // This is set again for each test because refusedConnectionShowsTheToastOnly points the
        // service at a closed port.
        TestEnvironment::useService(m_peer.url(), TimeoutMs);
        // An exchange that ended without an answer has nothing left to read.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^QIODevice::")));
    }

    void outcomes_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<QJsonValue>("value");
        const QJsonObject envelope{{"state", "ok"}, {"data", QJsonArray{1}}, {"msg", ""}};
        QTest::newRow("200 object") << Response::json(envelope) << 1 << 0 << false << QJsonValue(envelope);
        QTest::newRow("200 array") << Response::json(QJsonArray{1, 2}) << 1 << 0 << false
                                   << QJsonValue(QJsonArray{1, 2});
        // Any single JSON value counts as a success, not only an object; the 42 arrives as a
        // number.
        QTest::newRow("200 bare number") << Response::raw(200, "42") << 1 << 0 << false << QJsonValue(42);
        QTest::newRow("200 bare text") << Response::raw(200, "\"ok\"") << 1 << 0 << false << QJsonValue("ok");
        // The content type is not consulted: JSON labelled text/html still parses.
        QTest::newRow("200 json as text/html") << Response::raw(200, "{\"state\":\"ok\"}", "text/html") << 1 << 0
                                               << false << QJsonValue(QJsonObject{{"state", "ok"}});
        // A 200 whose body is not exactly one JSON value calls the failure callback and also shows
        // the toast. The cases here are bare ok, an empty body, two values and a cut object.
        QTest::newRow("200 ok unquoted") << Response::raw(200, "ok") << 0 << 1 << true << QJsonValue();
        QTest::newRow("200 empty") << Response::raw(200, "") << 0 << 1 << true << QJsonValue();
        QTest::newRow("200 two values") << Response::raw(200, "1,2") << 0 << 1 << true << QJsonValue();
        QTest::newRow("200 truncated") << Response::raw(200, "{\"state\":\"o") << 0 << 1 << true << QJsonValue();
        // A non-200 status gives the toast only, even when the body is well-formed JSON.
        QTest::newRow("500 json") << Response::json(envelope, 500) << 0 << 0 << true << QJsonValue();
        QTest::newRow("404") << Response::raw(404, "not here") << 0 << 0 << true << QJsonValue();
        QTest::newRow("dropped") << Response::drop() << 0 << 0 << true << QJsonValue();
        QTest::newRow("never answers") << Response::silent() << 0 << 0 << true << QJsonValue();

        // A status line, then a transfer that breaks: no reply, whatever came first.
        const QByteArray whole = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
        // The 1000 spaces would still parse as the same JSON, so the failure comes from closing
        // after whole.size() bytes and not from the content.
        const QByteArray padded = whole + QByteArray(1000, ' ');
        QTest::newRow("200 whole json, closed 1000 bytes short")
            << Response::raw(200, padded).cutShort(whole.size()) << 0 << 0 << true << QJsonValue();
        QTest::newRow("200 reset after 14 bytes")
            << Response::json(envelope).resetAfter(14) << 0 << 0 << true << QJsonValue();
        QTest::newRow("200 stalls within the body")
            << Response::json(envelope).stallAfter(5) << 0 << 0 << true << QJsonValue();
        // Each byte comes well within the time-out, the whole body well after it.
        QTest::newRow("200 drips past the time-out")
            << Response::raw(200, padded.left(40)).dripped(TimeoutMs / 10) << 0 << 0 << true << QJsonValue();
    }

    void outcomes()
    {
        QFETCH(Response, response);
        QFETCH(int, successes);
        QFETCH(int, failures);
        QFETCH(bool, toast);
        QFETCH(QJsonValue, value);
        // Every attempt gets the same answer: the network stack retries a dropped connection once.
        m_peer.setDefault(response);
        QSignalSpy toasts(ToolClass::instance(), &ToolClass::messageRequested);
        QSignalSpy shown(ToolClass::instance(), &ToolClass::statusRequested);
        QSignalSpy dismissed(ToolClass::instance(), &ToolClass::statusDismissRequested);
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);

        Outcome outcome;
        version(outcome);
        // The loading status is requested during the call itself, before any event loop runs.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toString(), QString("加载中..."));
        // The wait allows ten time-outs, 30000 ms, so even a silent peer answered twice because of
        // the retry finishes well inside it.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10 * TimeoutMs);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(outcome.successes, successes);
        QCOMPARE(outcome.failures, failures);
        if (successes)
            QCOMPARE(outcome.value, value);
        QCOMPARE(toasts.size(), toast ? 1 : 0);
        if (toast)
            QCOMPARE(toasts.first().first().toString(), NetworkToast);
        m_peer.setDefault(Response::ok(QJsonValue::Null));
    }

    void framedReplies_data() { framedAndCutReplies(); }

    // Through the path screens take: a broken transfer is the network toast only, never
    // the reply nor the failure callback of a malformed one.
    void framedReplies()
    {
        QFETCH(Response, response);
        QFETCH(bool, isReply);
        m_peer.setDefault(response);
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            QSignalSpy toasts(ToolClass::instance(), &ToolClass::messageRequested);
            QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);
            Outcome outcome;
            version(outcome);
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10 * TimeoutMs);
            QCOMPARE(outcome.successes, isReply ? 1 : 0);
            QCOMPARE(outcome.failures, 0);
            QCOMPARE(toasts.size(), isReply ? 0 : 1);
            if (!isReply)
                QCOMPARE(toasts.first().first().toString(), NetworkToast);
        }
        m_peer.setDefault(Response::ok(QJsonValue::Null));
        // Replies are asked for as they are, so a length can be checked.
        QCOMPARE(m_peer.requests.first().header("accept-encoding"), QByteArray("identity"));
    }

    void framedRepliesToTheBlockingLogin_data() { framedAndCutReplies(); }

    void framedRepliesToTheBlockingLogin()
    {
        QFETCH(Response, response);
        QFETCH(bool, isReply);
        m_peer.setDefault(response);
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            QSignalSpy alerts(ToolClass::instance(), &ToolClass::alertRequested);
            QCOMPARE(ServerController::synchronousLogin("demo", "pw").has_value(), isReply);
            QCOMPARE(alerts.size(), isReply ? 0 : 1);
            if (!isReply)
                QCOMPARE(alerts.first().at(2).toString(), QString("获取网络数据失败，请检查您的手机的网络。"));
        }
        m_peer.setDefault(Response::ok(QJsonValue::Null));
    }

    // A redirect is followed only within the endpoint's origin; one to another port is a
    // broken transfer, and the request never reaches that port.
    void redirects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sameOrigin");
        // Each redirect status is tried once within the origin and once towards the second peer's
        // port.
        for (const int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("%d, same origin", status) << status << true;
            QTest::addRow("%d, another port", status) << status << false;
        }
    }

    void redirects()
    {
        QFETCH(int, status);
        QFETCH(bool, sameOrigin);
        TestPeer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setDefault(Response::json(QJsonValue("elsewhere")));
        QUrl target = (sameOrigin ? m_peer.url() : elsewhere.url());
        target.setPath(QStringLiteral("/moved"));
        // The redirect is queued first; only the same-origin case also queues the reply it leads
        // to, at /moved.
        m_peer.enqueue(Response::redirect(status, target));
        if (sameOrigin)
            m_peer.enqueue(Response::json(QJsonValue("here")));
        QSignalSpy toasts(ToolClass::instance(), &ToolClass::messageRequested);
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);
        Outcome outcome;
        version(outcome);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10 * TimeoutMs);
        // In neither case does the second peer see a request: a redirect off the origin is not
        // followed at all.
        QCOMPARE(elsewhere.requests.size(), 0);
        QCOMPARE(outcome.failures, 0);
        if (sameOrigin) {
            QCOMPARE(outcome.successes, 1);
            QCOMPARE(outcome.value, QJsonValue("here"));
            QCOMPARE(m_peer.requests.size(), 2);
            QCOMPARE(m_peer.requests.at(1).path, QByteArray("/moved"));
            QCOMPARE(toasts.size(), 0);
        } else {
            QCOMPARE(outcome.successes, 0);
            QCOMPARE(m_peer.requests.size(), 1);
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().first().toString(), NetworkToast);
        }
    }

    void redirectOfTheBlockingLoginGoesNowhereElse()
    {
        TestPeer elsewhere;
        QVERIFY(elsewhere.listen());
        QUrl target = elsewhere.url();
        target.setPath(QStringLiteral("/moved"));
        m_peer.enqueue(Response::redirect(307, target));
        QSignalSpy alerts(ToolClass::instance(), &ToolClass::alertRequested);
        // A 307 to another port ends the blocking login with no value and one alert, and the other
        // peer is never contacted.
        QVERIFY(!ServerController::synchronousLogin("demo", "pw").has_value());
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(elsewhere.requests.size(), 0);
        QCOMPARE(m_peer.requests.size(), 1);
    }

    void refusedConnectionShowsTheToastOnly()
    {
        // The port refuses connections: neither callback runs and only the toast is shown.
        const RefusingPort closed;
        QVERIFY(closed.isValid());
        TestEnvironment::useService(closed.url());
        QSignalSpy toasts(ToolClass::instance(), &ToolClass::messageRequested);
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);
        Outcome outcome;
        version(outcome);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(outcome.successes + outcome.failures, 0);
        QCOMPARE(toasts.size(), 1);
    }

    void firstCompletionHidesTheSharedOverlay()
    {
        m_peer.respond("getversion", Response::ok(1));
        // getversion is answered at once, while sharejson is held until release(), so the two
        // exchanges overlap.
        m_peer.respond("sharejson", Response::ok(2).heldBack());
        QSignalSpy shown(ToolClass::instance(), &ToolClass::statusRequested);
        QSignalSpy dismissed(ToolClass::instance(), &ToolClass::statusDismissRequested);
        Outcome first, second;
        version(first);
        ServerController::getShare(nullptr, [&](const QJsonValue &) { ++second.successes; }, {});
        // Each exchange asks for the overlay, and each completion dismisses it, even while the
        // other exchange is still running.
        QCOMPARE(shown.size(), 2);
        QTRY_COMPARE(first.successes, 1);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(second.successes, 0);
        // The held request has to arrive at the peer before it is released.
        QTRY_COMPARE(m_peer.requests.size(), 2);
        m_peer.release();
        QTRY_COMPARE(second.successes, 1);
        QCOMPARE(dismissed.size(), 2);
    }

    void quietTwinShowsNoOverlay()
    {
        QSignalSpy shown(ToolClass::instance(), &ToolClass::statusRequested);
        QSignalSpy dismissed(ToolClass::instance(), &ToolClass::statusDismissRequested);
        int successes = 0;
        // post1 takes the form fields directly, here a data field built with jiami, and shows no
        // loading status at all.
        HTTP::post1({{"data", ServerController::jiami("api=getversion&tgid=8999&type=2").value()}}, nullptr,
                    [&](const QJsonValue &) { ++successes; }, {});
        QTRY_COMPARE(successes, 1);
        QCOMPARE(shown.size() + dismissed.size(), 0);
    }

    void callbacksSkipAGoneCaller()
    {
        m_peer.enqueue(Response::ok(1));
        QSignalSpy finished(HttpActivity::instance(), &HttpActivity::exchangeFinished);
        Outcome outcome;
        auto *screen = new QObject;
        version(outcome, screen);
        // The caller is gone before the reply arrives; the exchange still finishes, but the
        // success callback is skipped.
        delete screen;
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(outcome.successes, 0);
    }

    // A whole reply is an answer, whatever its status and even when its body is empty: no
    // alert about the network.
    void synchronousRequestReturnsAnyBody()
    {
        QSignalSpy alerts(ToolClass::instance(), &ToolClass::alertRequested);
        m_peer.enqueue(Response::raw(500, "{\"state\":\"error\"}"));
        // httpRequest returns the body of any complete reply, a 500 included, and returns an empty
        // body as an engaged empty optional rather than nullopt.
        const auto body = HTTP::httpRequest("data=x");
        QCOMPARE(body.value_or(QByteArray()), QByteArray("{\"state\":\"error\"}"));

        m_peer.enqueue(Response::raw(200, ""));
        QCOMPARE(HTTP::httpRequest("data=x"), std::optional(QByteArray()));

        m_peer.enqueue(Response::raw(200, "not json"));
        // synchronousLogin gives no value for a body that is not JSON or is empty, but because the
        // reply was whole it raises no alert.
        QVERIFY(!ServerController::synchronousLogin("demo", "pw").has_value());
        m_peer.enqueue(Response::raw(200, ""));
        QVERIFY(!ServerController::synchronousLogin("demo", "pw").has_value());
        QCOMPARE(alerts.size(), 0);
    }

    void synchronousRequestWithoutAnswerAlerts_data()
    {
        QTest::addColumn<Response>("response");
        QTest::newRow("never answers") << Response::silent();
        // 20 bytes are declared and the connection closes after 14; those 14 bytes form valid
        // JSON, yet the short transfer still counts as no answer.
        QTest::newRow("closed short") << Response::raw(200, "{\"state\":\"ok\"}      ").cutShort(14);
        // 40 bytes at 300 ms each take 12000 ms, which is past the 3000 ms time-out.
        QTest::newRow("drips past the time-out") << Response::raw(200, QByteArray(40, ' ')).dripped(TimeoutMs / 10);
    }

    void synchronousRequestWithoutAnswerAlerts()
    {
        QFETCH(Response, response);
        m_peer.setDefault(response);
        QSignalSpy alerts(ToolClass::instance(), &ToolClass::alertRequested);
        QSignalSpy dismissed(ToolClass::instance(), &ToolClass::statusDismissRequested);
        QVERIFY(!ServerController::synchronousLogin("demo", "pw").has_value());
        QCOMPARE(alerts.size(), 1);
        // Arguments 1 to 3 carry the two texts and the list of buttons.
        QCOMPARE(alerts.first().at(1).toString(), QString("获取网络数据失败"));
        QCOMPARE(alerts.first().at(2).toString(), QString("获取网络数据失败，请检查您的手机的网络。"));
        QCOMPARE(alerts.first().at(3).toStringList(), QStringList{"确定"});
        // The blocking call also dismisses the status exactly once.
        QCOMPARE(dismissed.size(), 1);
        m_peer.setDefault(Response::ok(QJsonValue::Null));
    }
};

QTEST_GUILESS_MAIN(TransportTest)
#include "tst_transport.moc"
