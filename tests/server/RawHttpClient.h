#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QTcpSocket>
#include <QUrl>

// A client that writes exactly the bytes it is given to the service and keeps every byte of
// the answer: for requests no well-behaved HTTP library would send, and for watching the
// order in which answers arrive.
class RawHttpClient : public QObject
{
    Q_OBJECT

public:
    explicit RawHttpClient(QObject *parent = nullptr);

    // From `from` when given (any 127.x.y.z address is this machine too): a client address of its own.
    void connectTo(const QUrl &service, const QHostAddress &from = QHostAddress());
    void send(const QByteArray &bytes);
    // Sends and waits until the bytes have left for the service; false when the connection broke.
    bool sendNow(const QByteArray &bytes);
    void close() { m_socket.abort(); }
    // Sends `count` bytes of filler, waiting for each piece to leave; false when the connection broke.
    bool stream(qint64 count);
    // A POST of `body` to the operation endpoint, as one piece of bytes.
    [[nodiscard]] static QByteArray post(const QByteArray &body);
    // A POST body holding the signed, enciphered parameter text.
    [[nodiscard]] static QByteArray envelopeBody(const QString &paramText);
    // Sends `request` from `from` and waits for the answer; its reply envelope, or an empty
    // object when none came in time.
    [[nodiscard]] static QJsonObject exchange(const QUrl &service, const QHostAddress &from, const QByteArray &request,
                                              int timeoutMs);
    // The JSON object in the body of an answer.
    [[nodiscard]] static QJsonObject envelope(const QByteArray &answer);

    [[nodiscard]] QByteArray received() const { return m_received; }
    // Complete answers received so far (head and Content-Length bytes of body each).
    [[nodiscard]] QList<QByteArray> answers() const;
    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

Q_SIGNALS:
    // Another complete answer came in.
    void answered(int count);

private:
    void readAvailable();

    QTcpSocket m_socket;
    QByteArray m_received;
    int m_answered = 0;
    bool m_closed = false;
};
