#include "HttpConnection.h"

#include <QTcpSocket>

namespace {
// What the socket buffers beyond the request being read; the rest waits in the kernel.
constexpr qint64 SocketBufferBytes = 64 * 1024;
} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, Handler handler, qsizetype maxBodyBytes, int idleMs, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(std::move(handler))
    , m_reader(maxBodyBytes)
    , m_maxInputBytes(HttpRequestReader::MaxHeadBytes + maxBodyBytes)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(SocketBufferBytes);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &HttpConnection::end);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    // A client still taking in an answer is not idle either.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        restartIdleClock();
        closeWhenWritten();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_idle.start();
    readAvailable();
}

void HttpConnection::restartIdleClock()
{
    // Time spent answering is ours, not the client's: the clock runs only while we wait for it.
    if (m_answers.empty())
        m_idle.start();
    else
        m_idle.stop();
}

void HttpConnection::readAvailable()
{
    if (m_discarding) {
        m_socket->skip(m_socket->bytesAvailable());
        m_idle.start();
        return;
    }
    while (!m_closing && m_answers.size() < MaxPipelined) {
        const HttpRequestReader::Step step = m_reader.read(m_input);
        if (step == HttpRequestReader::Step::Request) {
            start(m_reader.takeRequest());
            continue;
        }
        if (step == HttpRequestReader::Step::Refused) {
            m_answers.push_back({std::make_unique<QFutureWatcher<HttpReply>>(), true});
            m_answers.back().watcher->setFuture(QtFuture::makeReadyFuture(m_reader.refusal()));
            stopReading(true);
            break;
        }
        if (m_reader.awaitsContinue() && m_answers.empty()) {
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            m_reader.continueSent();
        }
        // Only what the request being read can still use leaves the socket.
        if (m_socket->bytesAvailable() == 0 || m_input.size() >= m_maxInputBytes)
            break;
        m_input += m_socket->read(m_maxInputBytes - m_input.size());
        m_idle.start();
    }
    writeFinished();
    restartIdleClock();
}

void HttpConnection::start(const HttpRequest &request)
{
    // Nothing after an oversized request is read: its body is not, and the rest cannot be found.
    const bool last = !request.keepAlive || request.bodyTooLarge;
    m_answers.push_back({std::make_unique<QFutureWatcher<HttpReply>>(), last});
    QFutureWatcher<HttpReply> *watcher = m_answers.back().watcher.get();
    connect(watcher, &QFutureWatcher<HttpReply>::finished, this, &HttpConnection::writeFinished);
    watcher->setFuture(m_handler(request));
    if (last)
        stopReading(request.bodyTooLarge);
}

void HttpConnection::stopReading(bool discardTheRest)
{
    m_closing = true;
    m_discarding = discardTheRest;
    m_input.clear();
}

void HttpConnection::end()
{
    // Half a request is dropped at once; a quiet connection between requests closes politely.
    if (m_input.isEmpty() && m_answers.empty() && !m_discarding)
        m_socket->disconnectFromHost();
    else
        m_socket->abort();
    deleteLater();
}

void HttpConnection::writeFinished()
{
    bool wrote = false;
    while (!m_answers.empty() && m_answers.front().watcher->isFinished()) {
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        m_socket->write(answer.watcher->result().serialized(answer.closeAfter));
        wrote = true;
    }
    if (!wrote)
        return;
    if (m_closing && m_answers.empty()) {
        closeWhenWritten();
    } else if (!m_closing) {
        // Room in the queue again: requests waiting in the input come in now.
        QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
    }
    restartIdleClock();
}

void HttpConnection::closeWhenWritten()
{
    if (!m_closing || !m_answers.empty() || m_socket->bytesToWrite() > 0)
        return;
    // A client still sending its refused body would see a reset instead of the answer if we
    // closed now; its bytes are dropped until it hangs up or goes quiet.
    if (m_discarding) {
        m_idle.start();
        return;
    }
    m_socket->disconnectFromHost();
}
