/*
 * Hashes passwords with PBKDF2-SHA256 at 100000 iterations into 32 bytes under a 16-byte random
 * salt. Tokens and salts draw on the system random generator. digest() is a plain SHA-256 in
 * hexadecimal, so equal secrets give equal text and the stored digest can be looked up directly.
 */
#include "Secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
constexpr int Pbkdf2Iterations = 100000;
constexpr int DigestBytes = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The buffer is filled in 32-bit words, so 16 bytes takes four words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QByteArray passwordDigest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, Pbkdf2Iterations,
                                              DigestBytes);
}
} // namespace

QByteArray Secrets::newSalt()
{
    return randomBytes(16);
}

Secrets::StoredPassword Secrets::protect(const QString &password)
{
    const QByteArray salt = newSalt();
    return {salt, passwordDigest(password, salt)};
}

bool Secrets::matches(const QString &password, const StoredPassword &stored)
{
    const QByteArray candidate = passwordDigest(password, stored.salt);
    // A stored digest of another length cannot match and is refused before comparing.
    if (candidate.size() != stored.digest.size())
        return false;
    // Every byte is compared, so the time taken does not tell how much matched.
    char difference = 0;
    for (int i = 0; i < candidate.size(); ++i)
        difference |= char(candidate.at(i) ^ stored.digest.at(i));
    return difference == 0;
}

QString Secrets::newToken()
{
    return QString::fromLatin1(randomBytes(16).toHex());
}

QString Secrets::newSmsCode()
{
    // bounded(1000000) gives 0 to 999999, and padding with zeros to six places turns 42 into
    // "000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QString Secrets::digest(const QString &secret)
{
    // 32 bytes come out as 64 hexadecimal characters.
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}
