#include "ServiceLog.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <cstdio>
#include <cstdlib>

namespace {
ServiceLog::Format format = ServiceLog::Format::Text;

void write(const QByteArray &line)
{
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

// One JSON object a line: QJsonDocument escapes every control character, so nothing a client
// sent can start a line of its own.
void writeJson(QJsonObject fields, const QString &level = QStringLiteral("info"))
{
    fields.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    fields.insert(QStringLiteral("level"), level);
    write(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

// Qt's own messages join the JSON lines, so that a collector reads every line alike.
void writeQtMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    static const QHash<QtMsgType, QString> levels{{QtDebugMsg, QStringLiteral("debug")},
                                                  {QtInfoMsg, QStringLiteral("info")},
                                                  {QtWarningMsg, QStringLiteral("warning")},
                                                  {QtCriticalMsg, QStringLiteral("error")},
                                                  {QtFatalMsg, QStringLiteral("fatal")}};
    writeJson({{QStringLiteral("message"), text}}, levels.value(type));
    if (type == QtFatalMsg)
        std::abort();
}
} // namespace

void ServiceLog::setFormat(Format chosen)
{
    format = chosen;
    qInstallMessageHandler(format == Format::Json ? writeQtMessage : nullptr);
}

bool ServiceLog::asksForJson(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--log-format=json")
            || (arguments[i] == QLatin1String("--log-format") && arguments.value(i + 1) == QLatin1String("json")))
            return true;
    }
    return false;
}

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
    if (format == Format::Json) {
        writeJson({{QStringLiteral("message"), text}});
        return;
    }
    write(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toUtf8() + ' ' + escaped(text).toUtf8());
}

void ServiceLog::request(const Request &request)
{
    if (format == Format::Json) {
        writeJson({{QStringLiteral("request_id"), request.id},
                   {QStringLiteral("method"), request.method},
                   {QStringLiteral("path"), request.path},
                   {QStringLiteral("operation"), request.operation},
                   {QStringLiteral("client"), request.client},
                   {QStringLiteral("status"), request.status},
                   {QStringLiteral("outcome"), request.outcome},
                   {QStringLiteral("ms"), request.milliseconds}});
        return;
    }
    // Joined, never through arg(): a "%1" in a path would be filled in by the next argument.
    line(request.method + QLatin1Char(' ') + request.path + QLatin1Char(' ') + request.summary + QLatin1Char(' ')
         + QString::number(request.milliseconds) + QLatin1String("ms"));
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
