/*
 * Writes timestamped lines to standard error, flushed at once, for requests and for the text of
 * SMS codes.
 */
#include "ServiceLog.h"

#include <QTime>
#include <cstdio>

void ServiceLog::line(const QString &text)
{
    std::fprintf(stderr, "%s %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
                 text.toUtf8().constData());
    std::fflush(stderr);
}

void ServiceLog::request(const QString &method, const QString &path, const QString &outcome, qint64 milliseconds)
{
    line(QStringLiteral("%1 %2 %3 %4ms").arg(method, path, outcome).arg(milliseconds));
}

namespace {
// The log never holds a whole phone number: the middle four digits are hidden.
QString masked(const QString &mobile)
{
    // For an 11-digit number, "13812345678" becomes "138****5678". Input shorter than eight
    // characters keeps only its first three.
    return mobile.left(3) + QLatin1String("****") + mobile.mid(7);
}
} // namespace

void ServiceLog::sms(const QString &mobile, const QString &username, const QString &code, const QString &purpose)
{
    // An empty username shows as "-".
    line(QStringLiteral("SMS to %1 (%2, %3): 验证码 %4，5分钟内有效")
             .arg(masked(mobile), username.isEmpty() ? QStringLiteral("-") : username, purpose, code));
}
