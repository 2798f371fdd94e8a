#include "Throttles.h"

#include "database/ServiceDatabase.h"

#include <QDateTime>

namespace {
const QString Account = QStringLiteral("account");
const QString Address = QStringLiteral("address");
const QString Pair = QStringLiteral("pair");

// One account from one address. An address holds no line break, so no two pairs share a subject.
QString pairOf(const QString &username, const QString &address)
{
    return username + QLatin1Char('\n') + address;
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}
} // namespace

void ThrottleTally::count(const QString &limit)
{
    const QMutexLocker lock(&m_mutex);
    ++m_counts[limit];
}

QMap<QString, quint64> ThrottleTally::counts() const
{
    const QMutexLocker lock(&m_mutex);
    return m_counts;
}

Throttles::Throttles(ServiceDatabase &db, int minuteSeconds, ThrottleTally *tally)
    : m_db(db)
    , m_minute(minuteSeconds)
    , m_tally(tally)
{
}

QString Throttles::wholeMinutes(qint64 waitSeconds) const
{
    return QString::number(qMax<qint64>(1, (waitSeconds + m_minute - 1) / m_minute));
}

QString Throttles::tooManyAttempts(qint64 waitSeconds) const
{
    return QStringLiteral("尝试次数过多，请 ") + wholeMinutes(waitSeconds) + QStringLiteral(" 分钟后再试");
}

std::optional<qint64> Throttles::reserveLogin(const QString &username, const QString &address, bool owner)
{
    struct Scope
    {
        QString scope, subject;
        int free;
    };
    QList<Scope> scopes{{Pair, pairOf(username, address), FreePairFailures}, {Address, address, FreeAddressFailures}};
    if (!owner)
        scopes.append({Account, username, FreeAccountFailures});
    if (!m_db.transaction())
        return std::nullopt;
    // The time once the lock is ours: a block another instance set meanwhile is measured from it.
    const qint64 at = now();
    // Each row stays locked (PostgreSQL) or the whole database written (SQLite) until the end, so
    // checks in parallel count one after another. A block anywhere undoes the counting.
    qint64 wait = 0;
    for (const Scope &scope : std::as_const(scopes)) {
        bool ok = false;
        // Checks a day apart start the count afresh.
        QSqlQuery counted = m_db.run(
            QStringLiteral("INSERT INTO login_failures (scope, subject, failures, last_failure, blocked_until)"
                           " VALUES (?, ?, 1, ?, 0) ON CONFLICT (scope, subject) DO UPDATE SET"
                           " failures = CASE WHEN login_failures.last_failure < ? THEN 1"
                           " ELSE login_failures.failures + 1 END, last_failure = excluded.last_failure"
                           " RETURNING failures, blocked_until"),
            {scope.scope, scope.subject, at, at - dayEnd(0)}, &ok);
        if (!ok || !counted.next()) {
            m_db.rollback();
            return std::nullopt;
        }
        const int failures = counted.value(0).toInt();
        const qint64 blockedUntil = counted.value(1).toLongLong();
        counted.finish();
        if (blockedUntil > at) {
            wait = qMax(wait, blockedUntil - at);
            continue;
        }
        if (failures <= scope.free)
            continue;
        // This check goes ahead; the next waits 1, 2, 4, 8 minutes, then the cap.
        const int doublings = qMin(failures - scope.free - 1, 4);
        const qint64 delay = qMin<qint64>(qint64(1) << doublings, MaxBlockMinutes) * m_minute;
        m_db.run(QStringLiteral("UPDATE login_failures SET blocked_until = ? WHERE scope = ? AND subject = ?"),
                 {at + delay, scope.scope, scope.subject}, &ok);
        if (!ok) {
            m_db.rollback();
            return std::nullopt;
        }
    }
    return settle(wait, QStringLiteral("login"));
}

std::optional<qint64> Throttles::settle(qint64 wait, const QString &limit)
{
    if (wait > 0) {
        m_db.rollback();
        if (m_tally)
            m_tally->count(limit);
        return wait;
    }
    if (!m_db.commit())
        return std::nullopt;
    return 0;
}

void Throttles::loginSucceeded(qint64 uid, const QString &username, const QString &address)
{
    m_db.run(
        QStringLiteral("DELETE FROM login_failures WHERE (scope = ? AND subject = ?) OR (scope = ? AND subject = ?)"),
        {Account, username, Pair, pairOf(username, address)});
    // Many users may log in from one address (NAT, a balancer): their right passwords do not count against it.
    m_db.run(QStringLiteral("UPDATE login_failures SET failures = failures - 1, blocked_until = CASE"
                            " WHEN failures - 1 <= ? THEN 0 ELSE blocked_until END"
                            " WHERE scope = ? AND subject = ? AND failures > 0"),
             {FreeAddressFailures, Address, address});
    rememberAddress(uid, address);
}

void Throttles::rememberAddress(qint64 uid, const QString &address)
{
    m_db.run(QStringLiteral("INSERT INTO known_logins (uid, address, last_login) VALUES (?, ?, ?)"
                            " ON CONFLICT (uid, address) DO UPDATE SET last_login = excluded.last_login"),
             {uid, address, now()});
}

bool Throttles::isKnownAddress(qint64 uid, const QString &address)
{
    return m_db.scalar(QStringLiteral("SELECT 1 FROM known_logins WHERE uid = ? AND address = ?"), {uid, address})
        .isValid();
}

std::optional<qint64> Throttles::take(const QString &scope, const QString &subject,
                                      std::initializer_list<Allowance> allowances)
{
    if (!m_db.transaction())
        return std::nullopt;
    const qint64 at = now();
    // Windows that are over count for nothing any more.
    bool ok = false;
    m_db.run(QStringLiteral("DELETE FROM allowances WHERE ends_at <= ?"), {at}, &ok);
    qint64 wait = 0;
    for (const Allowance &allowance : allowances) {
        // A window starts with the first use after the last one ended. The window's length is
        // part of the scope, so an hour's count and a day's are kept apart.
        const qint64 window = qint64(allowance.minutes) * m_minute;
        QSqlQuery used = m_db.run(
            QStringLiteral(
                "INSERT INTO allowances (scope, subject, ends_at, used) VALUES (?, ?, ?, 1)"
                " ON CONFLICT (scope, subject) DO UPDATE SET"
                " used = CASE WHEN allowances.ends_at <= ? THEN 1 ELSE allowances.used + 1 END,"
                " ends_at = CASE WHEN allowances.ends_at <= ? THEN excluded.ends_at ELSE allowances.ends_at END"
                " RETURNING used, ends_at"),
            {scope + QLatin1Char('/') + QString::number(allowance.minutes), subject, at + window, at, at}, &ok);
        if (!ok || !used.next()) {
            m_db.rollback();
            return std::nullopt;
        }
        if (used.value(0).toInt() > allowance.count)
            wait = qMax(wait, used.value(1).toLongLong() - at);
        used.finish();
    }
    return settle(wait, scope);
}

qint64 Throttles::windowWait(const QString &scope, const QString &subject, int limit, qint64 window, qint64 at)
{
    // The limit-th newest code in the window decides: once it leaves the window, one more may go.
    QSqlQuery query = m_db.run(QStringLiteral("SELECT issued_at FROM code_requests WHERE scope = ? AND subject = ?"
                                              " AND issued_at > ? ORDER BY issued_at DESC LIMIT 1 OFFSET ?"),
                               {scope, subject, at - window, limit - 1});
    return query.next() ? qMax<qint64>(1, query.value(0).toLongLong() + window - at) : 0;
}

qint64 Throttles::codeWait(const QString &purpose, const QString &mobile, const QString &address)
{
    const qint64 at = now();
    const QString phone = purpose + QLatin1Char(':') + mobile;
    const qint64 day = dayEnd(0);
    const qint64 wait = qMax(qMax(windowWait(QStringLiteral("phone"), phone, CodesPerMinuteForPhone, m_minute, at),
                                  windowWait(QStringLiteral("phone"), phone, CodesPerDayForPhone, day, at)),
                             qMax(windowWait(Address, address, CodesPerMinuteFromAddress, m_minute, at),
                                  windowWait(Address, address, CodesPerDayFromAddress, day, at)));
    if (wait > 0 && m_tally)
        m_tally->count(QStringLiteral("sms_code"));
    return wait;
}

void Throttles::codeSent(const QString &purpose, const QString &mobile, const QString &address)
{
    const qint64 at = now();
    // What is older than a day counts for nothing any more.
    m_db.run(QStringLiteral("DELETE FROM code_requests WHERE issued_at < ?"), {at - dayEnd(0)});
    const QString sql = QStringLiteral("INSERT INTO code_requests (scope, subject, issued_at) VALUES (?, ?, ?)");
    m_db.run(sql, {QStringLiteral("phone"), purpose + QLatin1Char(':') + mobile, at});
    m_db.run(sql, {Address, address, at});
}
