/*
 * Serves one fixed reply on a local port the system picks. On each connection it waits for the end
 * of the request head. It then writes a 200 head with Content-Length m_size and m_size × m_share
 * zero bytes, and sends nothing more. Sockets are children of this object and are deleted once
 * they disconnect.
 */
#include "StalledFileServer.h"

#include <QTcpSocket>

StalledFileServer::StalledFileServer(qint64 size, qreal share)
    : m_size(size)
    , m_share(share)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // Answers once the request's head is in; whatever it asked, the file from its start.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // peek leaves the bytes in the socket, so each readyRead checks everything
                // received so far for the blank line. The answered flag stops a later read from
                // answering twice.
                if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n")
                    || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/vnd.android.package-archive\r\n"
                              "Content-Length: "
                              + QByteArray::number(m_size) + "\r\nETag: \"gallery\"\r\n\r\n");
                // For example 2500 × 1000 × 0.4 gives 1,000,000 bytes; the qint64 cast drops any
                // fraction.
                socket->write(QByteArray(qint64(m_size * m_share), '\0'));
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl StalledFileServer::url(const QString &fileName) const
{
    if (!m_server.isListening())
        return {};
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(fileName));
}
