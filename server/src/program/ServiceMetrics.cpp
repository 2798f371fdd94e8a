/*
 * Keeps request counts and reply-time histograms in memory and writes them out in the Prometheus
 * text format, together with the figures the caller passes in at each scrape. answered is called
 * once per reply, keyed by operation and outcome. render walks the maps in key order, so series
 * come out sorted by label. authorized checks a scrape's bearer token against the configured one.
 */
#include "ServiceMetrics.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>

namespace {
// A label value as the text format writes it.
QByteArray quoted(const QString &value)
{
    QByteArray out = value.toUtf8();
    // Backslashes are escaped first, so the backslashes added for quotes and newlines are not
    // doubled again.
    out.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return '"' + out + '"';
}

QByteArray number(double value)
{
    // The shortest text that reads back to the same double, so a bound of 0.0025 is written as
    // "0.0025" and not with trailing digits.
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void describe(QByteArray &out, const char *name, const char *type, const char *help)
{
    out += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}
} // namespace

ServiceMetrics::ServiceMetrics(QString version)
    : m_version(std::move(version))
    , m_startedMs(QDateTime::currentMSecsSinceEpoch())
{
}

void ServiceMetrics::answered(const QString &operation, const QString &outcome, qint64 nanoseconds)
{
    ++m_requests[qMakePair(operation, outcome)];
    Timing &timing = m_timings[operation];
    const double seconds = double(nanoseconds) / 1e9;
    // A reply goes to the first bucket whose bound it does not exceed: 0.003 s lands in the 0.005
    // bucket. A reply over 10 s lands in no bucket and shows only in count, which the +Inf line
    // reports.
    for (size_t i = 0; i < Buckets.size(); ++i) {
        if (seconds <= Buckets[i]) {
            ++timing.perBucket[i];
            break;
        }
    }
    ++timing.count;
    timing.seconds += seconds;
}

QByteArray ServiceMetrics::render(const Now &now) const
{
    QByteArray out;
    describe(out, "ovenda_requests_total", "counter", "Requests answered, by operation and outcome.");
    for (auto it = m_requests.cbegin(); it != m_requests.cend(); ++it)
        out += "ovenda_requests_total{operation=" + quoted(it.key().first) + ",outcome=" + quoted(it.key().second)
               + "} " + QByteArray::number(it.value()) + '\n';
    describe(out, "ovenda_request_duration_seconds", "histogram",
             "Time from a whole request to its reply, by operation.");
    for (auto it = m_timings.cbegin(); it != m_timings.cend(); ++it) {
        const QByteArray operation = "operation=" + quoted(it.key());
        quint64 below = 0;
        // The format wants every le bucket to hold all replies at or below its bound, so the
        // stored counts are summed as they are written: 2, 0, 3 become 2, 2, 5.
        for (size_t i = 0; i < Buckets.size(); ++i) {
            below += it->perBucket[i];
            out += "ovenda_request_duration_seconds_bucket{" + operation + ",le=\"" + number(Buckets[i]) + "\"} "
                   + QByteArray::number(below) + '\n';
        }
        out += "ovenda_request_duration_seconds_bucket{" + operation + ",le=\"+Inf\"} " + QByteArray::number(it->count)
               + '\n';
        out += "ovenda_request_duration_seconds_sum{" + operation + "} " + number(it->seconds) + '\n';
        out += "ovenda_request_duration_seconds_count{" + operation + "} " + QByteArray::number(it->count) + '\n';
    }
    describe(out, "ovenda_throttled_total", "counter",
             "Requests the guessing and flooding limits turned away, by limit (login, sms_code, or the action).");
    for (auto it = now.throttled.cbegin(); it != now.throttled.cend(); ++it)
        out += "ovenda_throttled_total{limit=" + quoted(it.key()) + "} " + QByteArray::number(it.value()) + '\n';
    describe(out, "ovenda_open_connections", "gauge", "Client connections open now.");
    out += "ovenda_open_connections " + QByteArray::number(now.openConnections) + '\n';
    describe(out, "ovenda_database_errors_total", "counter",
             "Database statements that failed while serving; each request they were for was answered busy.");
    out += "ovenda_database_errors_total " + QByteArray::number(now.databaseFailures) + '\n';
    describe(out, "ovenda_start_time_seconds", "gauge", "When this instance started, in seconds since the epoch.");
    // The start time is kept in milliseconds and written as fractional seconds, such as
    // 1700000000.5.
    out += "ovenda_start_time_seconds " + number(double(m_startedMs) / 1000) + '\n';
    describe(out, "ovenda_build_info", "gauge", "The version of this instance, as a label.");
    out += "ovenda_build_info{version=" + quoted(m_version) + "} 1\n";
    return out;
}

bool ServiceMetrics::authorized(const QByteArray &authorization, const QByteArray &token)
{
    const qsizetype space = authorization.indexOf(' ');
    const QByteArray scheme = authorization.left(space);
    const QByteArray given = space < 0 ? QByteArray() : authorization.mid(space + 1).trimmed();
    // Digests of equal length, compared byte by byte to the end: how long a comparison takes
    // tells nothing of how much of the token was right.
    const QByteArray a = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
    // Both digests are SHA-256 and always 32 bytes long, so the loop never reads past either one,
    // whatever the lengths of the given and configured tokens.
    const QByteArray b = QCryptographicHash::hash(token, QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    // space > 0 requires a scheme before the first space. The scheme test ignores case, so "bearer
    // TOKEN" is accepted too.
    return space > 0 && scheme.compare("Bearer", Qt::CaseInsensitive) == 0 && difference == 0;
}
