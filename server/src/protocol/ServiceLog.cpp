#include "ServiceLog.h"

#include <QTime>
#include <cstdio>

QString ServiceLog::escaped(const QString &text)
{
    // Whatever a client sent may reach a line: control characters (a line feed would start a
    // forged line, an escape would drive the terminal) are written as \xNN or \u{…}.
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c == '\\') {
            out += QLatin1String("\\\\");
        } else if (category == QChar::Other_Control || category == QChar::Other_Format
                   || category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            out += c < 0x100 ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

void ServiceLog::line(const QString &text)
{
    std::fprintf(stderr, "%s %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
                 escaped(text).toUtf8().constData());
    std::fflush(stderr);
}

void ServiceLog::request(const QString &method, const QString &path, const QString &outcome, qint64 milliseconds)
{
    // Joined, never through arg(): a "%1" in a path would be filled in by the next argument.
    line(method + QLatin1Char(' ') + path + QLatin1Char(' ') + outcome + QLatin1Char(' ')
         + QString::number(milliseconds) + QLatin1String("ms"));
}

namespace {
// The log never holds a whole phone number: the middle four digits are hidden.
QString masked(const QString &mobile)
{
    return mobile.left(3) + QLatin1String("****") + mobile.mid(7);
}
} // namespace

void ServiceLog::sms(const QString &mobile, const QString &username, const QString &code, const QString &purpose)
{
    line(QLatin1String("SMS to ") + masked(mobile) + QLatin1String(" (")
         + (username.isEmpty() ? QStringLiteral("-") : username) + QLatin1String(", ") + purpose
         + QStringLiteral("): 验证码 ") + code + QStringLiteral("，5分钟内有效"));
}
