/*
 * Keeps login failures and SMS code requests as database rows keyed by scope and subject, and
 * derives waits from them in seconds. loginFailed raises both counts and sets a doubling block
 * once the free failures are used. loginWait takes the later block of the account and the address.
 * codeWait checks four sliding windows, and codeSent records what they read.
 */
#include "Throttles.h"

#include "ServiceDatabase.h"

#include <QDateTime>

namespace {
const QString Account = QStringLiteral("account");
const QString Address = QStringLiteral("address");

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}
} // namespace

Throttles::Throttles(ServiceDatabase &db, int minuteSeconds)
    : m_db(db)
    , m_minute(minuteSeconds)
{
}

QString Throttles::wholeMinutes(qint64 waitSeconds) const
{
    // Rounds up to whole throttle minutes and never goes below 1. With a 60 s minute, 61 s gives 2
    // and 0 s gives 1.
    return QString::number(qMax<qint64>(1, (waitSeconds + m_minute - 1) / m_minute));
}

QString Throttles::tooManyAttempts(qint64 waitSeconds) const
{
    return QStringLiteral("尝试次数过多，请 ") + wholeMinutes(waitSeconds) + QStringLiteral(" 分钟后再试");
}

qint64 Throttles::loginWait(const QString &username, const QString &address)
{
    const QVariant until
        = m_db.scalar(QStringLiteral("SELECT MAX(blocked_until) FROM login_failures"
                                     " WHERE (scope = ? AND subject = ?) OR (scope = ? AND subject = ?)"),
                      {Account, username, Address, address});
    // With no rows MAX is NULL, which reads as 0, and a block already over gives a negative
    // difference; both clamp to 0.
    return qMax<qint64>(0, until.toLongLong() - now());
}

void Throttles::failed(const QString &scope, const QString &subject, int freeFailures, qint64 at)
{
    // Failures a day apart start the count afresh.
    bool ok = false;
    // The upsert relies on a unique (scope, subject) key, so each subject has one row. An update
    // leaves blocked_until as it was.
    m_db.run(QStringLiteral("INSERT INTO login_failures (scope, subject, failures, last_failure, blocked_until)"
                            " VALUES (?, ?, 1, ?, 0) ON CONFLICT (scope, subject) DO UPDATE SET"
                            " failures = CASE WHEN login_failures.last_failure < ? THEN 1"
                            " ELSE login_failures.failures + 1 END, last_failure = excluded.last_failure"),
             {scope, subject, at, at - dayEnd(0)}, &ok);
    // When the write fails, nothing is counted and no block is set.
    if (!ok)
        return;
    const int failures
        = m_db.scalar(QStringLiteral("SELECT failures FROM login_failures WHERE scope = ? AND subject = ?"),
                      {scope, subject})
              .toInt();
    if (failures <= freeFailures)
        return;
    // 1, 2, 4, 8 minutes, then the cap.
    const int doublings = qMin(failures - freeFailures - 1, 4);
    // Example: the seventh account failure with a 60 s minute gives doublings 1 and a 120 s block.
    // From the tenth failure on, 16 is capped to 15 minutes.
    const qint64 delay = qMin<qint64>(qint64(1) << doublings, MaxBlockMinutes) * m_minute;
    m_db.run(QStringLiteral("UPDATE login_failures SET blocked_until = ? WHERE scope = ? AND subject = ?"),
             {at + delay, scope, subject});
}

void Throttles::loginFailed(const QString &username, const QString &address)
{
    const qint64 at = now();
    // Both scopes share one timestamp. The account scope is counted even for a name that has no
    // user.
    failed(Account, username, FreeAccountFailures, at);
    failed(Address, address, FreeAddressFailures, at);
}

void Throttles::loginSucceeded(const QString &username)
{
    // The address row stays, so failures spread over many accounts from one address still add up.
    m_db.run(QStringLiteral("DELETE FROM login_failures WHERE scope = ? AND subject = ?"), {Account, username});
}

qint64 Throttles::windowWait(const QString &scope, const QString &subject, int limit, qint64 window, qint64 at)
{
    // The limit-th newest code in the window decides: once it leaves the window, one more may go.
    QSqlQuery query = m_db.run(QStringLiteral("SELECT issued_at FROM code_requests WHERE scope = ? AND subject = ?"
                                              " AND issued_at > ? ORDER BY issued_at DESC LIMIT 1 OFFSET ?"),
                               {scope, subject, at - window, limit - 1});
    // Example: limit 1, window 60, newest code at 100 and now 130 gives 30. When fewer than limit
    // codes fall in the window, no row is found and the result is 0.
    return query.next() ? qMax<qint64>(1, query.value(0).toLongLong() + window - at) : 0;
}

qint64 Throttles::codeWait(const QString &purpose, const QString &mobile, const QString &address)
{
    const qint64 at = now();
    // The phone subject includes the purpose, so recovery codes and binding codes to one number
    // are limited separately.
    const QString phone = purpose + QLatin1Char(':') + mobile;
    const qint64 day = dayEnd(0);
    return qMax(qMax(windowWait(QStringLiteral("phone"), phone, CodesPerMinuteForPhone, m_minute, at),
                     windowWait(QStringLiteral("phone"), phone, CodesPerDayForPhone, day, at)),
                qMax(windowWait(Address, address, CodesPerMinuteFromAddress, m_minute, at),
                     windowWait(Address, address, CodesPerDayFromAddress, day, at)));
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
