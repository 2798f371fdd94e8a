#pragma once

#include <QString>

class ServiceDatabase;

// SMS codes: one live code per purpose and target (an account or a phone number),
// valid for five minutes, spent by its first correct use and void after five wrong tries.
class VerificationCodes
{
public:
    enum class Check { Ok, Missing, Expired, Wrong };

    static constexpr int ValidSeconds = 5 * 60;
    static constexpr int MaxAttempts = 5;

    explicit VerificationCodes(ServiceDatabase &db);

    // A new code replacing any earlier one; empty when it could not be stored.
    QString issue(const QString &purpose, const QString &target);
    // Checks a code; a correct one is spent.
    Check use(const QString &purpose, const QString &target, const QString &code);

    [[nodiscard]] static QString message(Check check); // for the user, in Chinese

private:
    void forget(const QString &purpose, const QString &target);
    ServiceDatabase &m_db;
};
