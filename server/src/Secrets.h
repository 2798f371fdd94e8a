#pragma once

#include <QByteArray>
#include <QString>

// How the service keeps secrets out of its files: passwords as salted PBKDF2 digests,
// session tokens and SMS codes only as SHA-256 digests.
class Secrets
{
public:
    [[nodiscard]] static QByteArray newSalt();
    [[nodiscard]] static QByteArray passwordDigest(const QString &password, const QByteArray &salt);
    [[nodiscard]] static bool passwordMatches(const QString &password, const QByteArray &salt,
                                              const QByteArray &digest);

    [[nodiscard]] static QString newToken(); // 32 hexadecimal digits from the system's random source
    [[nodiscard]] static QString newSmsCode(); // 6 decimal digits
    [[nodiscard]] static QString digest(const QString &secret);
};
