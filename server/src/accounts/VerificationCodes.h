#pragma once

#include <QString>

class ServiceDatabase;

// SMS codes: one live code per purpose and target (an account or a phone number), valid for
// five minutes and spent by its first correct use. Each code is kept as a digest under a salt
// of its own. Every check costs one of MaxAttempts tries, and a new code does not bring new
// tries: the count holds across codes until a code is spent, or a day after the first try.
class VerificationCodes
{
public:
    enum class Check { Ok, Missing, Expired, Wrong, TooManyTries };

    static constexpr int ValidSeconds = 5 * 60;
    static constexpr int MaxAttempts = 5;

    // `daySeconds`: how long the count of tries holds.
    VerificationCodes(ServiceDatabase &db, qint64 daySeconds);

    // A new code replacing any earlier one; empty when it could not be stored.
    QString issue(const QString &purpose, const QString &target);
    // Checks a code; a correct one is spent. With TooManyTries, `waitSeconds` says until when.
    Check use(const QString &purpose, const QString &target, const QString &code, qint64 *waitSeconds = nullptr);

    [[nodiscard]] static QString message(Check check); // for the user, in Chinese

private:
    ServiceDatabase &m_db;
    qint64 m_daySeconds;
};
