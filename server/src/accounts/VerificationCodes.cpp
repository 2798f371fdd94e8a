/*
 * Issues and checks the SMS codes kept in verification_codes, one row per purpose and target.
 * issue() stores a fresh salt and digest but leaves the row's try count and its start as they
 * were. use() first takes a try in one statement, then reads the row back to tell a missing row
 * from a spent count, and spends a right code by deleting its row. The count's window is the
 * daySeconds given at construction.
 */
#include "VerificationCodes.h"

#include "Secrets.h"
#include "database/ServiceDatabase.h"

#include <QDateTime>

namespace {
// The salt goes in as hex text ahead of the code, so one code under two salts gives two different
// digests.
QString codeDigest(const QByteArray &salt, const QString &code)
{
    return Secrets::digest(QString::fromLatin1(salt.toHex()) + code);
}
} // namespace

VerificationCodes::VerificationCodes(ServiceDatabase &db, qint64 daySeconds)
    : m_db(db)
    , m_daySeconds(daySeconds)
{
}

QString VerificationCodes::issue(const QString &purpose, const QString &target)
{
    const QString code = Secrets::newSmsCode();
    const QByteArray salt = Secrets::newSalt();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    bool ok = false;
    // The tries already spent stay with the new code.
    m_db.run(QStringLiteral("INSERT INTO verification_codes (purpose, target, salt, code_hash, expires_at, attempts,"
                            " attempts_since) VALUES (?, ?, ?, ?, ?, 0, ?) ON CONFLICT (purpose, target) DO UPDATE"
                            " SET salt = excluded.salt, code_hash = excluded.code_hash,"
                            " expires_at = excluded.expires_at"),
             {purpose, target, salt, codeDigest(salt, code), now + ValidSeconds, now}, &ok);
    // An empty string means the row was not written, so the caller has no code to send.
    return ok ? code : QString();
}

VerificationCodes::Check VerificationCodes::use(const QString &purpose, const QString &target, const QString &code,
                                                qint64 *waitSeconds)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 stale = now - m_daySeconds;
    // The try is taken before the code is looked at, in one statement, so checks that come
    // at once (on any instance) cannot share a try.
    bool ok = false;
    // With MaxAttempts 5: a row at 5 tries whose count began 100 s ago matches neither test and is
    // left alone; a row at 3 goes to 4; a row whose count began more than daySeconds ago goes back
    // to 1, with attempts_since set to now.
    QSqlQuery taken
        = m_db.run(QStringLiteral("UPDATE verification_codes SET"
                                  " attempts = CASE WHEN attempts_since < ? THEN 1 ELSE attempts + 1 END,"
                                  " attempts_since = CASE WHEN attempts_since < ? THEN ? ELSE attempts_since END"
                                  " WHERE purpose = ? AND target = ? AND (attempts < ? OR attempts_since < ?)"),
                   {stale, stale, now, purpose, target, MaxAttempts, stale}, &ok);
    // When the statement itself fails, the caller is told only that there is no code.
    if (!ok)
        return Check::Missing;
    QSqlQuery row = m_db.run(QStringLiteral("SELECT salt, code_hash, expires_at, attempts_since FROM"
                                            " verification_codes WHERE purpose = ? AND target = ?"),
                             {purpose, target});
    if (!row.next())
        return Check::Missing;
    // This is tested only after the read, since a missing row and a spent count both update no
    // row. Here the row exists, so its count is full, and the wait runs to daySeconds after the
    // count began, at least 1 s.
    if (taken.numRowsAffected() < 1) {
        if (waitSeconds)
            *waitSeconds = qMax<qint64>(1, row.value(3).toLongLong() + m_daySeconds - now);
        return Check::TooManyTries;
    }
    if (row.value(2).toLongLong() < now)
        return Check::Expired;
    const QString digest = row.value(1).toString();
    if (digest != codeDigest(row.value(0).toByteArray(), code))
        return Check::Wrong;
    // Spent by whoever deletes it first.
    QSqlQuery spent
        = m_db.run(QStringLiteral("DELETE FROM verification_codes WHERE purpose = ? AND target = ? AND code_hash = ?"),
                   {purpose, target, digest}, &ok);
    // The delete matches the digest read above. It removes nothing when another check deleted the
    // row first or a new code replaced it meanwhile, and the right code then counts as Missing.
    return ok && spent.numRowsAffected() == 1 ? Check::Ok : Check::Missing;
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
    case Check::TooManyTries:
        return QStringLiteral("验证码错误次数过多");
    }
    return {};
}
