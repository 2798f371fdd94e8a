#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <array>

// What GET /metrics reports, in the Prometheus text format: requests by operation and
// outcome, reply times by operation, and the figures the service reads off its parts at
// each scrape. Names and label values come from the service's own tables, never from what
// a client sent, so the number of series stays bounded.
class ServiceMetrics
{
public:
    // Upper bounds of the reply-time buckets, in seconds.
    static constexpr std::array<double, 12> Buckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                    0.1,   0.25,   0.5,   1,    2.5,   10};

    // What the service reads off its parts when scraped.
    struct Now
    {
        qsizetype openConnections = 0;
        quint64 databaseFailures = 0;
        QMap<QString, quint64> throttled; // refusals by the limit that refused
    };

    explicit ServiceMetrics(QString version);

    void answered(const QString &operation, const QString &outcome, qint64 nanoseconds);
    [[nodiscard]] QByteArray render(const Now &now) const;

    // Whether the Authorization header carries the bearer token, compared in constant time.
    [[nodiscard]] static bool authorized(const QByteArray &authorization, const QByteArray &token);

private:
    struct Timing
    {
        std::array<quint64, Buckets.size()> perBucket{}; // not cumulative; render() adds them up
        quint64 count = 0;
        double seconds = 0;
    };

    QString m_version;
    qint64 m_startedMs;
    QMap<QPair<QString, QString>, quint64> m_requests;
    QMap<QString, Timing> m_timings;
};
