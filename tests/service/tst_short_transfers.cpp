// A reply that ends short of its declared length is a broken transfer, also when the network
// layer reports no error. Qt 6.4 finishes such a reply without an error now and then, when
// the peer resets the connection right after its last byte; that timing cannot be forced
// over a real socket, so the network layer here hands over exactly that outcome: status 200,
// a Content-Length longer than the body, and no error.
#include "TestEnvironment.h"
#include "app/platform/ToolClass.h"
#include "service/HTTP.h"
#include "service/ServerController.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {
const QByteArray WholeJson = R"({"state":"ok","data":{"username":"demo","token":"t"},"msg":""})";

// What the next exchange brings: these bytes, under this declared length.
struct Ending
{
    QByteArray body;
    qint64 declared = 0;
};
Ending g_ending;

class EndedReply : public QNetworkReply
{
public:
    EndedReply(const QNetworkRequest &request, Ending ending, QObject *parent)
        : QNetworkReply(parent)
        , m_body(std::move(ending.body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::PostOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setHeader(QNetworkRequest::ContentLengthHeader, ending.declared);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT metaDataChanged();
                Q_EMIT readyRead();
                setFinished(true);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }
    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override
    {
        return m_body.size() - m_read + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_read);
        memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

class EndingNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new EndedReply(request, g_ending, this);
    }
};
} // namespace

class ShortTransfersTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env{
        {.network = [](QObject *parent) -> QNetworkAccessManager * { return new EndingNetwork(parent); }}};

private Q_SLOTS:
    void endings_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<bool>("isReply");
        QTest::newRow("whole JSON, its own length") << WholeJson << qint64(WholeJson.size()) << true;
        QTest::newRow("whole JSON, 1 byte more declared") << WholeJson << qint64(WholeJson.size() + 1) << false;
        QTest::newRow("whole JSON, 1000 bytes more declared") << WholeJson << qint64(WholeJson.size() + 1000) << false;
        QTest::newRow("JSON cut after 14 bytes") << WholeJson.left(14) << qint64(WholeJson.size()) << false;
    }

    void asynchronousExchange_data() { endings_data(); }

    void asynchronousExchange()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, declared);
        QFETCH(bool, isReply);
        g_ending = {body, declared};
        QSignalSpy toasts(ToolClass::instance(), &ToolClass::messageRequested);
        int successes = 0;
        int failures = 0;
        ServerController::getVersion(
            nullptr, [&](const QJsonValue &) { ++successes; }, [&](const QString &) { ++failures; });
        QTRY_COMPARE(successes + toasts.size(), 1);
        QCOMPARE(successes, isReply ? 1 : 0);
        QCOMPARE(failures, 0); // a cut body is not the peer's malformed reply
        if (!isReply)
            QCOMPARE(toasts.first().first().toString(), QString::fromUtf8(HTTP::NetworkToast));
    }

    void synchronousLogin_data() { endings_data(); }

    void synchronousLogin()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, declared);
        QFETCH(bool, isReply);
        g_ending = {body, declared};
        QSignalSpy alerts(ToolClass::instance(), &ToolClass::alertRequested);
        QCOMPARE(ServerController::synchronousLogin("demo", "pw").has_value(), isReply);
        QCOMPARE(alerts.size(), isReply ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(ShortTransfersTest)
#include "tst_short_transfers.moc"
