#include "ServiceProcess.h"

#include "service/AppConfig.h"

#include <QElapsedTimer>
#include <QRegularExpression>

ServiceProcess::ServiceProcess(const QString &dataDir)
    : m_dataDir(dataDir.isEmpty() ? m_data.path() : dataDir)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

ServiceProcess::~ServiceProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ServiceProcess::start(const QStringList &extraArguments)
{
    m_process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + QStringLiteral("/ovenda-service"),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_dataDir}
                        + extraArguments);
    QElapsedTimer clock;
    clock.start();
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && clock.elapsed() < 60000)
        m_process.waitForReadyRead(100);
    static const QRegularExpression first(QStringLiteral("^ovenda-service: serving (http://127\\.0\\.0\\.1:[0-9]+)/index\\.php/Zubeka$"));
    const QRegularExpressionMatch match = first.match(QString::fromUtf8(m_process.readLine()).trimmed());
    if (!match.hasMatch())
        return false;
    m_url = QUrl(match.captured(1));
    return true;
}

QUrl ServiceProcess::endpoint() const
{
    QUrl url = m_url;
    url.setPath(QString::fromLatin1(AppConfig::EndpointPath));
    return url;
}

QString ServiceProcess::log()
{
    m_process.waitForReadyRead(0);
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

QString ServiceProcess::smsCode(const QString &maskedMobile)
{
    const QRegularExpression line(QStringLiteral("SMS to %1 .*验证码 ([0-9]{6})").arg(QRegularExpression::escape(maskedMobile)));
    QElapsedTimer clock;
    clock.start();
    do {
        QRegularExpressionMatchIterator matches = line.globalMatch(log());
        QString code;
        while (matches.hasNext())
            code = matches.next().captured(1);
        if (!code.isEmpty())
            return code;
        m_process.waitForReadyRead(100);
    } while (clock.elapsed() < 5000);
    return {};
}
