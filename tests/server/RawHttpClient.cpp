/*
 * Wraps a QTcpSocket that sends bytes unchanged and appends everything received to m_received.
 * answers() splits that buffer into complete HTTP responses again on every call, using each head's
 * Content-Length, and readAvailable emits answered whenever that count grows. Static helpers build
 * a POST to the operation endpoint and its enciphered form body, and exchange runs one request on
 * a client that lives only for the call.
 */
#include "RawHttpClient.h"

#include "service/ServerController.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

RawHttpClient::RawHttpClient(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &RawHttpClient::readAvailable);
    // Either signal marks the connection as over for isClosed().
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { m_closed = true; });
}

void RawHttpClient::connectTo(const QUrl &service, const QHostAddress &from)
{
    // Binding before connecting makes `from` the source address the service sees.
    if (!from.isNull())
        m_socket.bind(from);
    m_socket.connectToHost(service.host(), quint16(service.port()));
}

bool RawHttpClient::sendNow(const QByteArray &bytes)
{
    // Waits for the connection only when it is not up yet, for at most 60 s.
    if (m_socket.state() != QAbstractSocket::ConnectedState && !m_socket.waitForConnected(60000))
        return false;
    m_socket.write(bytes);
    while (m_socket.bytesToWrite() > 0) {
        if (!m_socket.waitForBytesWritten(60000))
            return false;
    }
    return true;
}

void RawHttpClient::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
}

bool RawHttpClient::stream(qint64 count)
{
    const QByteArray piece(1024 * 1024, 'A');
    for (qint64 sent = 0; sent < count; sent += piece.size()) {
        // The last piece is cut to what remains: 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB.
        m_socket.write(piece.left(qMin(qint64(piece.size()), count - sent)));
        while (m_socket.bytesToWrite() > 0) {
            if (!m_socket.waitForBytesWritten(60000))
                return false;
        }
    }
    return true;
}

QByteArray RawHttpClient::post(const QByteArray &body)
{
    return "POST /index.php/Zubeka HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray RawHttpClient::envelopeBody(const QString &paramText)
{
    // Percent-encoding keeps characters such as + and & in the enciphered text from being read as
    // form syntax.
    return "data=" + QUrl::toPercentEncoding(*ServerController::jiami(paramText));
}

QList<QByteArray> RawHttpClient::answers() const
{
    static const QRegularExpression length(QStringLiteral("\r\nContent-Length: ([0-9]+)\r\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<QByteArray> complete;
    qsizetype start = 0;
    forever {
        const qsizetype headEnd = m_received.indexOf("\r\n\r\n", start);
        if (headEnd < 0)
            return complete;
        const QByteArray head = m_received.mid(start, headEnd + 2 - start);
        const QRegularExpressionMatch match = length.match(QString::fromLatin1(head));
        const qsizetype end = headEnd + 4 + (match.hasMatch() ? match.captured(1).toLongLong() : 0);
        if (end > m_received.size())
            return complete;
        complete << m_received.mid(start, end - start);
        start = end;
    }
}

void RawHttpClient::readAvailable()
{
    m_received += m_socket.readAll();
    const int count = int(answers().size());
    // Emits only when a new answer completed, not for every read.
    if (count > m_answered) {
        m_answered = count;
        emit answered(count);
    }
}

QJsonObject RawHttpClient::exchange(const QUrl &service, const QHostAddress &from, const QByteArray &request,
                                    int timeoutMs)
{
    RawHttpClient c;
    c.connectTo(service, from);
    c.send(request);
    // qWaitFor processes events while it polls, so readyRead can fill the buffer.
    if (!QTest::qWaitFor([&] { return !c.answers().isEmpty(); }, timeoutMs))
        return {};
    return envelope(c.answers().constFirst());
}

QJsonObject RawHttpClient::envelope(const QByteArray &answer)
{
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}
