#include "ServiceProcess.h"

#include "service/AppConfig.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {
// Bounds for things that take well under a second on a working machine; they only end a broken run.
constexpr int StartMs = 60000;
constexpr int LogMs = 30000;
} // namespace

bool waitUntilEnded(QProcess &process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.waitForFinished(timeoutMs);
    return process.state() == QProcess::NotRunning;
}

ServiceProcess::ServiceProcess(const QString &dataDir)
    : m_dataDir(dataDir.isEmpty() ? m_data.path() : dataDir)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

ServiceProcess::~ServiceProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!waitUntilEnded(m_process, 30000))
            m_process.kill();
        (void)waitUntilEnded(m_process, 30000);
    }
}

void ServiceProcess::setEnvironmentValue(const QString &name, const QString &value)
{
    QProcessEnvironment environment = m_process.processEnvironment();
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    m_process.setProcessEnvironment(environment);
}

bool ServiceProcess::start(const QStringList &extraArguments)
{
    m_process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + QStringLiteral("/ovenda-service"),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_dataDir}
                        + extraArguments);
    // Whatever is already buffered counts; only then wait, for as long as the first line takes.
    const QDeadlineTimer deadline(StartMs);
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    static const QRegularExpression first(
        QStringLiteral("^ovenda-service: serving (http://127\\.0\\.0\\.1:[0-9]+)/index\\.php/Zubeka$"));
    const QRegularExpressionMatch match = first.match(QString::fromUtf8(m_process.readLine()).trimmed());
    if (!match.hasMatch())
        return false;
    m_url = QUrl(match.captured(1));
    return true;
}

qint64 ServiceProcess::peakMemoryKiB() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression peak(QStringLiteral("^VmHWM:\\s*([0-9]+) kB$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QUrl ServiceProcess::endpoint() const
{
    QUrl url = m_url;
    url.setPath(QString::fromLatin1(AppConfig::EndpointPath));
    return url;
}

bool ServiceProcess::waitForLog(int timeoutMs)
{
    // waitForReadyRead() watches the read channel, and stdout stays quiet after the first line.
    m_process.setReadChannel(QProcess::StandardError);
    const bool more = m_process.waitForReadyRead(timeoutMs);
    m_process.setReadChannel(QProcess::StandardOutput);
    return more;
}

QString ServiceProcess::log()
{
    // Takes in what the service has written by now, without waiting for more.
    if (m_process.state() != QProcess::NotRunning)
        waitForLog(0);
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

QString ServiceProcess::smsCode(const QString &maskedMobile)
{
    // The service logs the SMS before it answers the request, so the line is normally here already.
    const QRegularExpression line(
        QStringLiteral("SMS to %1 .*验证码 ([0-9]{6})").arg(QRegularExpression::escape(maskedMobile)));
    const QDeadlineTimer deadline(LogMs);
    forever {
        QRegularExpressionMatchIterator matches = line.globalMatch(log());
        QString code;
        while (matches.hasNext())
            code = matches.next().captured(1);
        if (!code.isEmpty())
            return code;
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        waitForLog(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool ServiceProcess::logCaughtUp()
{
    // The service answers one request at a time and logs it right after answering, so once
    // the line of a request sent now is in, so is that of every request answered before it.
    const QString path = QStringLiteral("/img/log-mark-%1.png").arg(++m_marks);
    QUrl url = m_url;
    url.setPath(path);
    QNetworkReply *reply = m_manager.get(QNetworkRequest(url));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(LogMs);
    delete reply;
    const QString mark = QStringLiteral("GET ") + path + QLatin1Char(' ');
    const QDeadlineTimer deadline(LogMs);
    while (!log().contains(mark)) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        waitForLog(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}
