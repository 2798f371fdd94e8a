#pragma once

#include "HttpRequestReader.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

class QTcpSocket;

// One client connection: reads its requests, hands each to the handler and writes the
// answers back in the order the requests came, however long each takes. A connection
// that sends nothing for the idle time, in the middle of a request or between requests,
// is closed; one whose request is over the size limit gets its refusal at once, and
// the rest of what it sends is read and dropped until it goes away.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QFuture<HttpReply>(const HttpRequest &request)>;

    // Requests read ahead of their answers, at most; more wait in the socket.
    static constexpr int MaxPipelined = 16;

    // Takes over `socket`; deletes itself when the connection ends.
    HttpConnection(QTcpSocket *socket, Handler handler, qsizetype maxBodyBytes, int idleMs, QObject *parent = nullptr);

private:
    struct Answer
    {
        std::unique_ptr<QFutureWatcher<HttpReply>> watcher;
        bool closeAfter = false;
    };

    void readAvailable();
    void start(const HttpRequest &request);
    // Writes every finished answer at the front of the queue.
    void writeFinished();
    void closeWhenWritten();
    // No request after this one is read; with `discardTheRest`, what the client still sends is dropped.
    void stopReading(bool discardTheRest);
    // Closes the connection after the idle time.
    void end();
    void restartIdleClock();

    QTcpSocket *m_socket;
    Handler m_handler;
    HttpRequestReader m_reader;
    qsizetype m_maxInputBytes; // one whole request at most
    QByteArray m_input;
    std::deque<Answer> m_answers;
    QTimer m_idle;
    bool m_closing = false; // no more requests are read; the socket closes once the answers are out
    bool m_discarding = false; // input after an oversized request is dropped
};
