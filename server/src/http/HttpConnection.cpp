#include "HttpConnection.h"

#include <QTcpSocket>
#include <sys/socket.h>

namespace {
// What the socket buffers beyond the request being read; the rest waits in the kernel.
constexpr qint64 SocketBufferBytes = 64 * 1024;
constexpr qint64 SendBufferBytes = 256 * 1024;
} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, Handler handler, const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(std::move(handler))
    , m_reader(limits.maxBodyBytes)
    , m_maxInputBytes(HttpRequestReader::MaxHeadBytes + limits.maxBodyBytes)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(SocketBufferBytes);
    // And what the system holds for a client that does not read: without a bound it grows to
    // megabytes per connection, all of it copied before anyone else is answered.
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(SendBufferBytes));
    m_idle.setSingleShot(true);
    m_idle.setInterval(limits.idleMs);
    connect(&m_idle, &QTimer::timeout, this, &HttpConnection::end);
    m_request.setSingleShot(true);
    m_request.setInterval(limits.requestMs);
    // A request that trickles in is dropped like a silent one: nobody is waiting for an answer to half a request.
    connect(&m_request, &QTimer::timeout, this, [this] {
        m_socket->abort();
        deleteLater();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    // A client still taking in an answer is not idle either; what it took makes room for more.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        sendPieces();
        writeFinished();
        if (takesRequests())
            QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
        restartIdleClock();
        closeWhenWritten();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_idle.start();
    readAvailable();
}

void HttpConnection::restartIdleClock()
{
    // Time spent answering is ours, not the client's: the clock runs only while we wait for
    // it, to send or to take what is written.
    if (!m_body && !m_answers.empty() && !m_answers.front().watcher->isFinished())
        m_idle.stop();
    else
        m_idle.start();
}

bool HttpConnection::takesRequests() const
{
    return !m_closing && m_answers.size() < MaxPipelined && !m_body && m_socket->bytesToWrite() < MaxQueuedBytes;
}

void HttpConnection::followRequestClock()
{
    Part part = Part::None;
    if (takesRequests())
        part = m_reader.readingBody() ? Part::Body : m_input.isEmpty() ? Part::None : Part::Head;
    if (part == m_part)
        return;
    m_part = part;
    if (part == Part::None)
        m_request.stop();
    else
        m_request.start();
}

void HttpConnection::readAvailable()
{
    if (m_discarding) {
        m_dropped += m_socket->skip(m_socket->bytesAvailable());
        if (m_dropped > LingerBytes) {
            // Long enough to have read the refusal: a client still sending is not listening.
            m_socket->abort();
            deleteLater();
        }
        return;
    }
    while (takesRequests()) {
        const HttpRequestReader::Step step = m_reader.read(m_input);
        if (step == HttpRequestReader::Step::Request) {
            start(m_reader.takeRequest());
            // An answer ready now goes out now; if it is a file, nothing more is read until it is sent.
            writeFinished();
            continue;
        }
        if (step == HttpRequestReader::Step::Refused) {
            m_answers.push_back({std::make_unique<QFutureWatcher<HttpReply>>(), true});
            m_answers.back().watcher->setFuture(QtFuture::makeReadyFuture(m_reader.refusal()));
            stopReading(true);
            m_lingering = true;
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
    followRequestClock();
    writeFinished();
    restartIdleClock();
}

void HttpConnection::start(HttpRequest request)
{
    // Nothing after an oversized request is read: its body is not, and the rest cannot be found.
    const bool last = !request.keepAlive || request.bodyTooLarge;
    request.peer = m_socket->peerAddress().toString();
    m_answers.push_back({std::make_unique<QFutureWatcher<HttpReply>>(), last});
    QFutureWatcher<HttpReply> *watcher = m_answers.back().watcher.get();
    connect(watcher, &QFutureWatcher<HttpReply>::finished, this, &HttpConnection::writeFinished);
    watcher->setFuture(m_handler(request));
    if (last)
        stopReading(request.bodyTooLarge);
    // A client sending a body too large is cut off soon after its refusal, as a refused head is,
    // rather than read for as long as it keeps sending.
    m_lingering = m_lingering || request.bodyTooLarge;
}

void HttpConnection::stopReading(bool discardTheRest)
{
    m_closing = true;
    m_discarding = discardTheRest;
    m_input.clear();
    followRequestClock();
}

void HttpConnection::finish()
{
    if (m_closing)
        return;
    // Requests already sent are answered: a client that wrote before we stopped gets its answer.
    readAvailable();
    stopReading(false);
    // A body still going out is finished first; closeWhenWritten() closes after it.
    if (m_answers.empty() && !m_body)
        m_socket->disconnectFromHost();
}

void HttpConnection::end()
{
    // Half a request, or an answer the client does not take, is dropped at once; a quiet
    // connection between requests closes politely.
    if (m_input.isEmpty() && m_answers.empty() && !m_body && m_socket->bytesToWrite() == 0 && !m_discarding)
        m_socket->disconnectFromHost();
    else
        m_socket->abort();
    deleteLater();
}

void HttpConnection::writeFinished()
{
    bool wrote = false;
    // Answers wait behind a body still being sent, and while the client has not taken the last.
    while (!m_body && m_socket->bytesToWrite() < MaxQueuedBytes && !m_answers.empty()
           && m_answers.front().watcher->isFinished()) {
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        const HttpReply reply = answer.watcher->result();
        if (!reply.bodyFile.isEmpty()) {
            auto body = std::make_unique<QFile>(reply.bodyFile);
            if (!body->open(QIODevice::ReadOnly) || !body->seek(reply.bodyOffset)) {
                // Its head is not out yet, but the answers behind it cannot go first: the client sees a cut connection.
                m_socket->abort();
                deleteLater();
                return;
            }
            m_body = std::move(body);
            m_bodyLeft = reply.bodyLength;
        }
        m_socket->write(reply.serialized(answer.closeAfter || (m_closing && m_answers.empty())));
        sendPieces();
        wrote = true;
    }
    if (!wrote)
        return;
    // Out now, not when the event loop next comes round: in a burst that is only after the whole batch.
    // Not while a body goes out: called from bytesWritten, a flush that takes everything would
    // emit no bytesWritten of its own, and the next piece would wait for ever.
    if (!m_body)
        m_socket->flush();
    if (m_closing && m_answers.empty()) {
        closeWhenWritten();
    } else if (takesRequests()) {
        // Room in the queue again: requests waiting in the input come in now.
        QMetaObject::invokeMethod(this, &HttpConnection::readAvailable, Qt::QueuedConnection);
    }
    restartIdleClock();
}

void HttpConnection::sendPieces()
{
    while (m_body && m_socket->bytesToWrite() < MaxQueuedBytes) {
        const QByteArray piece = m_body->read(qMin(m_bodyLeft, PieceBytes));
        if (piece.isEmpty()) {
            // The file ended early or cannot be read: a cut transfer, never other bytes in its place.
            m_body.reset();
            m_socket->abort();
            deleteLater();
            return;
        }
        m_socket->write(piece);
        m_bodyLeft -= piece.size();
        if (m_bodyLeft == 0)
            m_body.reset();
    }
}

void HttpConnection::closeWhenWritten()
{
    if (!m_closing || !m_answers.empty() || m_body || m_socket->bytesToWrite() > 0)
        return;
    if (m_lingering) {
        if (m_shutDown)
            return;
        m_shutDown = true;
        // Our side ends now, so the client sees the end of the refusal at once. What it still
        // sends is read and dropped for a moment: closing with unread bytes would reset the
        // connection, and a reset can wipe out the refusal before the client reads it.
        ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
        m_idle.stop();
        QTimer::singleShot(LingerMs, this, [this] {
            m_socket->abort();
            deleteLater();
        });
        return;
    }
    m_socket->disconnectFromHost();
}
