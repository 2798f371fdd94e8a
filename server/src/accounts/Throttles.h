#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <initializer_list>
#include <optional>

class ServiceDatabase;

// What the limits turned away since start, by what was limited ("login", "sms_code", or the
// scope of a rationed action), for the metrics. Shared by every Throttles of one service.
class ThrottleTally
{
public:
    void count(const QString &limit);
    [[nodiscard]] QMap<QString, quint64> counts() const;

private:
    mutable QMutex m_mutex;
    QMap<QString, quint64> m_counts;
};

// Limits on guessing and flooding, kept in the database so that every instance on it holds
// them alike. Times are counted in the service's throttle minute (60 s unless tests shorten it).
//
// Password checks: each is counted before the password is derived, in one transaction, so
// guesses sent in parallel, to one instance or several, get no more answers than guesses
// sent one after another. A few free checks of one account from one address, more of one
// account from anywhere, and more from one address across names; past them each further
// check blocks that subject for a delay that doubles, up to a cap. A check during a block is
// refused without a derivation and does not count, so a block never outlasts the cap. The
// owner is slowed by none of it: the block on a whole account lets through addresses that
// have logged in to it before, and a right password clears what its address counted.
//
// SMS codes: at most one a minute and ten a day for one purpose and phone, and a few a minute
// and twenty a day from one client address.
//
// Other rationed actions (registrations, gift claims, feedback) get so many in a window of
// time that starts with the first of them, counted in the database.
class Throttles
{
public:
    static constexpr int FreePairFailures = 5; // one account from one address
    static constexpr int FreeAccountFailures = 25; // one account from anywhere
    static constexpr int FreeAddressFailures = 20; // an address may hide many users (NAT)
    static constexpr int MaxBlockMinutes = 15;
    static constexpr int CodesPerMinuteForPhone = 1;
    static constexpr int CodesPerDayForPhone = 10;
    static constexpr int CodesPerMinuteFromAddress = 3;
    static constexpr int CodesPerDayFromAddress = 20;
    static constexpr int MinutesPerDay = 24 * 60;

    // Refusals are counted in `tally` when there is one.
    Throttles(ServiceDatabase &db, int minuteSeconds, ThrottleTally *tally = nullptr);

    // Counts a password check of the account from the address; `owner` when the address has
    // logged in to it before. Seconds to wait when refused (nothing counted then), 0 when the
    // check may go ahead; no value when the database failed.
    [[nodiscard]] std::optional<qint64> reserveLogin(const QString &username, const QString &address, bool owner);
    // The check was right: the account's count and the address's count on it start afresh,
    // and the address is one the owner uses.
    void loginSucceeded(qint64 uid, const QString &username, const QString &address);
    // An address the owner uses (where the account was made or logged in to).
    void rememberAddress(qint64 uid, const QString &address);
    [[nodiscard]] bool isKnownAddress(qint64 uid, const QString &address);

    struct Allowance
    {
        int count; // so many...
        int minutes; // ...in each window of this many throttle minutes
    };
    // Counts one more use by the subject when every allowance has room left in its window:
    // 0 then, or else the seconds until each has, with nothing counted. No value when the
    // database failed.
    [[nodiscard]] std::optional<qint64> take(const QString &scope, const QString &subject,
                                             std::initializer_list<Allowance> allowances);

    // Seconds until a code may be sent to the phone for the purpose, asked from the address; 0: now.
    [[nodiscard]] qint64 codeWait(const QString &purpose, const QString &mobile, const QString &address);
    void codeSent(const QString &purpose, const QString &mobile, const QString &address);

    [[nodiscard]] qint64 dayEnd(qint64 since) const { return since + qint64(MinutesPerDay) * m_minute; }
    // "尝试次数过多，请 N 分钟后再试", N whole throttle minutes, at least 1.
    [[nodiscard]] QString tooManyAttempts(qint64 waitSeconds) const;
    [[nodiscard]] QString wholeMinutes(qint64 waitSeconds) const;

private:
    // Ends the counting transaction: undone when refused (`wait` > 0), kept otherwise.
    std::optional<qint64> settle(qint64 wait, const QString &limit);
    // Seconds until fewer than `limit` codes fall in the last `window` seconds for the subject.
    qint64 windowWait(const QString &scope, const QString &subject, int limit, qint64 window, qint64 now);

    ServiceDatabase &m_db;
    qint64 m_minute;
    ThrottleTally *m_tally;
};
