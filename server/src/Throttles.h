#pragma once

#include <QString>

class ServiceDatabase;

// Limits on guessing and flooding, kept in the database so that every instance on it holds
// them alike. Times are counted in the service's throttle minute (60 s unless tests shorten it).
//
// Failed logins: after a few free failures on one account, or more from one client address,
// each further failure blocks that account or address for a delay that doubles, up to a cap.
// Attempts during a block are refused without a password check and do not count, so a block
// never outlasts the cap. A correct password once the delay is over works and clears the
// account's failures.
//
// SMS codes: at most one a minute and ten a day for one purpose and phone, and a few a minute
// and twenty a day from one client address.
class Throttles
{
public:
    static constexpr int FreeAccountFailures = 5;
    static constexpr int FreeAddressFailures = 20; // an address may hide many users (NAT)
    static constexpr int MaxBlockMinutes = 15;
    static constexpr int CodesPerMinuteForPhone = 1;
    static constexpr int CodesPerDayForPhone = 10;
    static constexpr int CodesPerMinuteFromAddress = 3;
    static constexpr int CodesPerDayFromAddress = 20;
    static constexpr int MinutesPerDay = 24 * 60;

    Throttles(ServiceDatabase &db, int minuteSeconds);

    // Seconds until a password may be tried for the account from the address; 0: now.
    [[nodiscard]] qint64 loginWait(const QString &username, const QString &address);
    void loginFailed(const QString &username, const QString &address);
    void loginSucceeded(const QString &username);

    // Seconds until a code may be sent to the phone for the purpose, asked from the address; 0: now.
    [[nodiscard]] qint64 codeWait(const QString &purpose, const QString &mobile, const QString &address);
    void codeSent(const QString &purpose, const QString &mobile, const QString &address);

    [[nodiscard]] qint64 dayEnd(qint64 since) const { return since + qint64(MinutesPerDay) * m_minute; }
    // "尝试次数过多，请 N 分钟后再试", N whole throttle minutes, at least 1.
    [[nodiscard]] QString tooManyAttempts(qint64 waitSeconds) const;
    [[nodiscard]] QString wholeMinutes(qint64 waitSeconds) const;

private:
    void failed(const QString &scope, const QString &subject, int freeFailures, qint64 now);
    // Seconds until fewer than `limit` codes fall in the last `window` seconds for the subject.
    qint64 windowWait(const QString &scope, const QString &subject, int limit, qint64 window, qint64 now);

    ServiceDatabase &m_db;
    qint64 m_minute;
};
