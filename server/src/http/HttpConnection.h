#pragma once

#include "HttpRequestReader.h"

#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

class QTcpSocket;

// One client connection: reads its requests, hands each to the handler and writes the
// answers back in the order the requests came, however long each takes, each as soon as it
// and those before it are done. A connection that sends nothing for the idle time, in the
// middle of a request or between requests, is closed, and so is one whose head, or whose
// body, takes longer than the request time to arrive, however it trickles in. A head that
// cannot be read, or whose body is over the size limit, gets its refusal at once and the
// connection closes soon after. A body from a file goes out piece by piece as the client
// takes it; while it does, or while the client has not taken what is written, no further
// request is read.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QFuture<HttpReply>(const HttpRequest &request)>;

    struct Limits
    {
        qsizetype maxBodyBytes = 0;
        int idleMs = 0; // no byte for this long: closed
        int requestMs = 0; // a whole head, and then a whole body, within this
    };

    // Requests read ahead of their answers, at most; more wait in the socket.
    static constexpr int MaxPipelined = 16;
    // How long, and how much, a refused client may go on sending before the connection is cut.
    static constexpr int LingerMs = 2000;
    static constexpr qint64 LingerBytes = 4 * 1024 * 1024;
    // Written for the client and not yet taken, at most, before a file's next piece is read
    // or the next request is; and the size of those pieces.
    static constexpr qint64 MaxQueuedBytes = 64 * 1024;
    static constexpr qint64 PieceBytes = 32 * 1024;

    // Takes over `socket`; deletes itself when the connection ends.
    HttpConnection(QTcpSocket *socket, Handler handler, const Limits &limits, QObject *parent = nullptr);

    // Answers what has come in so far, then closes: no further request is read.
    void finish();

private:
    struct Answer
    {
        std::unique_ptr<QFutureWatcher<HttpReply>> watcher;
        bool closeAfter = false;
    };

    void readAvailable();
    // Whether a further request may be read now: room in the queue, and nothing held for the client.
    [[nodiscard]] bool takesRequests() const;
    // Writes the next pieces of the body being sent from a file, up to MaxQueuedBytes.
    void sendPieces();
    void start(HttpRequest request);
    // Writes every finished answer at the front of the queue.
    void writeFinished();
    void closeWhenWritten();
    // No request after this one is read; with `discardTheRest`, what the client still sends is
    // dropped (for a moment: see LingerMs and LingerBytes).
    void stopReading(bool discardTheRest);
    // Closes the connection after the idle time.
    void end();
    void restartIdleClock();
    // Starts the clock of the part of a request now coming in: its head, its body, or none.
    void followRequestClock();

    enum class Part { None, Head, Body };

    QTcpSocket *m_socket;
    Handler m_handler;
    HttpRequestReader m_reader;
    qsizetype m_maxInputBytes; // one whole request at most
    QByteArray m_input;
    std::deque<Answer> m_answers;
    std::unique_ptr<QFile> m_body; // the file whose piece goes out next, while one is sent
    qint64 m_bodyLeft = 0;
    QTimer m_idle;
    QTimer m_request; // the head's or the body's time is up
    Part m_part = Part::None;
    bool m_closing = false; // no more requests are read; the socket closes once the answers are out
    bool m_discarding = false; // input after an oversized request is dropped
    bool m_lingering = false; // after a refused head: our side is shut, the client's bytes are dropped
    bool m_shutDown = false; // our side of a lingering connection is shut
    qint64 m_dropped = 0; // bytes dropped since the refusal
};
