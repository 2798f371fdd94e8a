#pragma once

#include <QByteArray>
#include <QString>

// How the service keeps secrets out of its files: passwords as salted PBKDF2 digests,
// session tokens as SHA-256 digests, SMS codes as SHA-256 digests under a salt of their own.
class Secrets
{
public:
    // What is kept of a password.
    struct StoredPassword
    {
        QByteArray salt;
        QByteArray digest;
    };

    // A fresh salt and the password's digest under it. Slow on purpose: keep it off the event loop.
    [[nodiscard]] static StoredPassword protect(const QString &password);
    // Whether the password derives to the stored digest. As slow as protect().
    [[nodiscard]] static bool matches(const QString &password, const StoredPassword &stored);

    [[nodiscard]] static QString newToken(); // 32 hexadecimal digits from the system's random source
    [[nodiscard]] static QString newSmsCode(); // 6 decimal digits
    [[nodiscard]] static QByteArray newSalt(); // 16 bytes from the system's random source
    [[nodiscard]] static QString digest(const QString &secret);
};
