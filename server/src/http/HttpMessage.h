#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as the service reads it off a connection.
struct HttpRequest
{
    QByteArray method; // as sent, e.g. "GET"
    QByteArray target; // the request target as sent: "/" and visible ASCII only
    QUrl url; // path and query of the request target
    HttpHeaders headers;
    QByteArray body;
    // The declared body was over the size limit: it was never read, and `body` is empty.
    bool bodyTooLarge = false;
    // The client keeps the connection open for more requests (HTTP/1.1 without "Connection: close").
    bool keepAlive = false;
    // The client's address, as the connection came from it.
    QString peer;

    // The first header of that name (compared without case), or an empty value.
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

// One reply, written as a complete HTTP/1.1 message.
struct HttpReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    HttpHeaders headers;
    // A body too large to hold: `bodyLength` bytes of this file from `bodyOffset`, in place of `body`.
    QString bodyFile;
    qint64 bodyOffset = 0;
    qint64 bodyLength = 0;

    // The status line, the headers (with Content-Type and Content-Length) and the body; of a
    // body from a file, only what comes before it.
    [[nodiscard]] QByteArray serialized(bool closeAfter) const;
};
