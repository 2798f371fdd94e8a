#include "LocalService.h"

#include "Installation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <csignal>
#include <sys/prctl.h>

namespace {
bool onThisMachine(const QString &host)
{
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

bool somethingAnswers(const QString &host, quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(host, port);
    return probe.waitForConnected(1000); // a loopback port that nobody holds refuses at once
}
} // namespace

LocalService::LocalService(const QUrl &serviceUrl)
{
    const quint16 port = quint16(serviceUrl.port(80));
    if (!onThisMachine(serviceUrl.host()) || somethingAnswers(serviceUrl.host(), port))
        return;
    start(port);
}

LocalService::~LocalService()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate(); // it lets requests in flight finish, five seconds at most
    if (!m_process.waitForFinished(8000))
        m_process.kill();
}

void LocalService::start(quint16 port)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovenda-service"));
    if (!QFileInfo(program).isExecutable()) {
        qCWarning(lcStart).noquote() << "nothing answers at the service's address, and" << program
                                     << "is missing to start one";
        return;
    }
    // Its log joins the app's; its first line on standard output says it is serving.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, {QStringLiteral("--port"), QString::number(port)});
    // The first start makes the catalogue's pictures; later ones take a fraction of a second.
    const QDeadlineTimer deadline(30000);
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    const QByteArray line = m_process.readLine().trimmed();
    if (line.contains("serving"))
        qCInfo(lcStart).noquote() << "started the local service:" << QString::fromUtf8(line);
    else
        qCWarning(lcStart).noquote() << "the local service" << program << "did not start:" << m_process.errorString();
}
