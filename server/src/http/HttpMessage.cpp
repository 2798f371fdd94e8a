/*
 * Turns replies into HTTP/1.1 bytes and looks up request headers. serialized writes the status
 * line, with its reason phrase taken from a small table, then Content-Type when one is set,
 * Content-Length, the reply's own headers and an optional "Connection: close". For a body from a
 * file it returns only the head, so the caller sends the file's bytes itself.
 */
#include "HttpMessage.h"

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}
} // namespace

// A linear scan in header order, so with repeated names the first one wins; a missing header and
// one sent empty both give an empty value.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray HttpReply::serialized(bool closeAfter) const
{
    QByteArray message = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        message += "Content-Type: " + contentType + "\r\n";
    const bool fromFile = !bodyFile.isEmpty();
    // The length comes from bodyLength for a file body and from the bytes held otherwise; a 5-byte
    // body gives "Content-Length: 5".
    message += "Content-Length: " + QByteArray::number(fromFile ? bodyLength : body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        message += name + ": " + value + "\r\n";
    if (closeAfter)
        message += "Connection: close\r\n";
    message += "\r\n";
    return fromFile ? message : message + body;
}
