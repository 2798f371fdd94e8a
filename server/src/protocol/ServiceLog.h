#pragma once

#include <QString>

// The service's log on stderr: one line per request, the start-up messages, and the SMS
// stand-in. Parameters are never written, so no password, token or code reaches it other
// than the SMS code that replaces a real text message.
class ServiceLog
{
public:
    // Writes one line; control characters in it are escaped, so no text can add a line or drive a terminal.
    static void line(const QString &text);
    [[nodiscard]] static QString escaped(const QString &text);
    static void request(const QString &method, const QString &path, const QString &outcome, qint64 milliseconds);
    static void sms(const QString &mobile, const QString &username, const QString &code, const QString &purpose);
};
