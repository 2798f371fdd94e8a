#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <unistd.h>

namespace {
constexpr char RaiseRequest[] = "raise\n";
constexpr char RaiseAnswer[] = "raised\n";

// Short enough for a socket path; the folder's digest keeps one user's instances with other
// data directories (tests, a second profile) apart.
QString socketNameFor(const QString &dataDirectory)
{
    const QByteArray digest
        = QCryptographicHash::hash(QDir(dataDirectory).absolutePath().toUtf8(), QCryptographicHash::Sha256)
              .toHex()
              .left(16);
    return QStringLiteral("ovenda-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}
} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent)
    : QObject(parent)
    , m_dataDirectory(dataDirectory)
    , m_socketName(socketNameFor(dataDirectory))
    , m_lock(QDir(dataDirectory).filePath(QStringLiteral("ovenda.lock")))
{
    // A lock left by a process that died is taken over at once.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_dataDirectory);
    if (!m_lock.tryLock()) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        // An unwritable data directory cannot keep a database either; that is reported where
        // the database is opened, and the app starts regardless.
        m_error = QStringLiteral("cannot lock %1").arg(m_lock.fileName());
        return true;
    }
    // Holding the lock, a socket of this name can only be left over from a process that died.
    QLocalServer::removeServer(m_socketName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketName))
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_socketName, m_server.errorString());
    // Without the socket this is still the one app on the data directory; it just cannot be raised.
    return true;
}

bool SingleInstance::askRunningToRaise(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The running app may be between taking the lock and listening: try again until the deadline.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(int(qMin<qint64>(500, deadline.remainingTime())))) {
            socket.write(RaiseRequest);
            while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) { }
            return socket.readLine() == RaiseAnswer;
        }
        ::usleep(50000); // no busy loop while the other start gets ready
    }
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == RaiseRequest) {
                Q_EMIT raiseRequested();
                socket->write(RaiseAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}
