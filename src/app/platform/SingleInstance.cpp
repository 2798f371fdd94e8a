#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    , m_lockPath(QDir(dataDirectory).filePath(QStringLiteral("ovenda.lock")))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance()
{
    if (m_lockFd < 0)
        return;
    // Removed while still held, so a start that sees no file can take the directory.
    QFile::remove(m_lockPath);
    ::close(m_lockFd);
}

bool SingleInstance::claim()
{
    // The lock is the kernel's, on the open file: it goes with the process however that
    // ends, so a crash leaves nothing stale behind, and nothing is flushed to the disk for it.
    QDir().mkpath(m_dataDirectory);
    m_lockFd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(m_lockFd);
        m_lockFd = -1;
        if (reason == EWOULDBLOCK)
            return false;
    }
    if (m_lockFd < 0) {
        // An unwritable data directory cannot keep a database either; that is reported where
        // the database is opened, and the app starts regardless.
        m_error = QStringLiteral("cannot lock %1").arg(m_lockPath);
        return true;
    }
    writeOwner();
    // Holding the lock, a socket of this name can only be left over from a process that died.
    QLocalServer::removeServer(m_socketName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketName))
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_socketName, m_server.errorString());
    // Without the socket this is still the one app on the data directory; it just cannot be raised.
    return true;
}

// The owner as QLockFile writes it (process id, program, host), which older builds read: they
// take a lock file as held while the process it names runs, and as left by a crash after.
void SingleInstance::writeOwner()
{
    const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                             + QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + '\n'
                             + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(m_lockFd, 0) != 0 || ::pwrite(m_lockFd, owner.constData(), size_t(owner.size()), 0) != owner.size())
        m_error = QStringLiteral("cannot write %1").arg(m_lockPath);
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
