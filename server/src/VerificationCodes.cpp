/*
 * Stores one hashed code per purpose and target. issue replaces any earlier row with a new code
 * and a fresh attempt count. use checks in turn for a missing, expired, matching or wrong code,
 * and deletes the row once it expires, is spent or runs out of tries.
 */
#include "VerificationCodes.h"

#include "Secrets.h"
#include "ServiceDatabase.h"

#include <QDateTime>

VerificationCodes::VerificationCodes(ServiceDatabase &db)
    : m_db(db)
{
}

QString VerificationCodes::issue(const QString &purpose, const QString &target)
{
    const QString code = Secrets::newSmsCode();
    bool ok = false;
    // Hashing purpose and target together with the code gives the same six digits a different
    // stored digest for each pair.
    m_db.run(
        QStringLiteral("INSERT OR REPLACE INTO verification_codes (purpose, target, code_hash, expires_at, attempts)"
                       " VALUES (?, ?, ?, ?, 0)"),
        {purpose, target, Secrets::digest(purpose + target + code), QDateTime::currentSecsSinceEpoch() + ValidSeconds},
        &ok);
    return ok ? code : QString();
}

VerificationCodes::Check VerificationCodes::use(const QString &purpose, const QString &target, const QString &code)
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT code_hash, expires_at, attempts FROM verification_codes"
                                              " WHERE purpose = ? AND target = ?"),
                               {purpose, target});
    if (!query.next())
        return Check::Missing;
    // A code stays valid through the second it expires at.
    if (query.value(1).toLongLong() < QDateTime::currentSecsSinceEpoch()) {
        forget(purpose, target);
        return Check::Expired;
    }
    if (query.value(0).toString() == Secrets::digest(purpose + target + code)) {
        forget(purpose, target);
        return Check::Ok;
    }
    // Example: a row at 4 attempts hit by a fifth wrong code reaches 5 and is deleted, so the next
    // use gets Missing.
    if (query.value(2).toInt() + 1 >= MaxAttempts)
        forget(purpose, target);
    else
        m_db.run(
            QStringLiteral("UPDATE verification_codes SET attempts = attempts + 1 WHERE purpose = ? AND target = ?"),
            {purpose, target});
    return Check::Wrong;
}

void VerificationCodes::forget(const QString &purpose, const QString &target)
{
    m_db.run(QStringLiteral("DELETE FROM verification_codes WHERE purpose = ? AND target = ?"), {purpose, target});
}

QString VerificationCodes::message(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::Missing:
        return QStringLiteral("请先获取验证码");
    case Check::Expired:
        return QStringLiteral("验证码已过期，请重新获取");
    case Check::Wrong:
        return QStringLiteral("验证码错误");
    }
    // Reached only by a value outside the enum's four.
    return {};
}
