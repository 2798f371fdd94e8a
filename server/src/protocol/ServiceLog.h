#pragma once

#include <QString>
#include <QStringList>

// The service's log on stderr: one line per request, the start-up messages, and the SMS
// stand-in. Parameters are never written, so no password, token or code reaches it other
// than the SMS code that replaces a real text message. As text for a person, or as one JSON
// object a line for a log collector.
class ServiceLog
{
public:
    enum class Format { Text, Json };

    // One answered request.
    struct Request
    {
        QString id; // also in the reply's X-Request-Id header
        QString method;
        QString path; // as it came, still encoded, without the query
        QString operation; // the operation's or the page's name
        QString client; // the client's address, through the trusted proxies
        int status = 0;
        QString outcome; // ok, error or busy for operations, the status for pages, or why it was refused
        QString summary; // the text format's words for how it went
        qint64 milliseconds = 0;
    };

    // Set once at start, before anything is written; JSON takes in Qt's own messages too.
    static void setFormat(Format format);
    // Whether a command line asks for JSON, looked at before anything else is read from it,
    // so that not even the first message of Qt's is written as text.
    [[nodiscard]] static bool asksForJson(const QStringList &arguments);
    // Writes one line; control characters in it are escaped, so no text can add a line or drive a terminal.
    static void line(const QString &text);
    [[nodiscard]] static QString escaped(const QString &text);
    static void request(const Request &request);
    static void sms(const QString &mobile, const QString &username, const QString &code, const QString &purpose);
};
