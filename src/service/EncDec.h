#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The envelope's primitives: the upper-case MD5 sign and single DES (CBC, PKCS#7,
// IV = key) with Base64, both directions. The keys come from AppConfig unless given.
class EncDec
{
public:
    // The cipher buffer of the service protocol holds 1024 bytes.
    static constexpr int MaxPlaintextBytes = 1023;

    [[nodiscard]] static QString md5(const QString &text);

    // Base64 of the DES ciphertext with every "+" written as "%2B"; no value when the
    // plaintext is longer than MaxPlaintextBytes (logged as "DES加密失败").
    [[nodiscard]] static std::optional<QString> encryptUseDES(const QString &plaintext);
    [[nodiscard]] static std::optional<QString> encryptUseDES(const QString &plaintext, const QByteArray &key);

    // The reverse: "%2B" back to "+", Base64, DES, padding check. No value when any step fails.
    [[nodiscard]] static std::optional<QByteArray> decryptUseDES(const QString &envelope, const QByteArray &key);

    // The 8 key bytes: the key's bytes cut or filled with zero bytes.
    [[nodiscard]] static QByteArray desKeyBytes(const QByteArray &key);
};
