/*
 * Implements the envelope's sign and cipher over Nettle's DES. A DesCipher made for each call sets
 * the key and an IV equal to the same eight bytes; encryption pads by PKCS#7, runs CBC and then
 * Base64, and decryption undoes each step, refusing the input at the first one that fails.
 */
#include "EncDec.h"

#include "AppConfig.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

#include <nettle/cbc.h>
#include <nettle/des.h>

Q_LOGGING_CATEGORY(lcEnvelope, "ovenda.envelope")

namespace {
constexpr int BlockSize = DES_BLOCK_SIZE;

struct DesCipher
{
    des_ctx ctx{};
    uint8_t iv[BlockSize]{};

    explicit DesCipher(const QByteArray &key)
    {
        // Keys shorter or longer than eight bytes are filled or cut first, so any key length gives
        // a schedule.
        const QByteArray bytes = EncDec::desKeyBytes(key);
        const auto *raw = reinterpret_cast<const uint8_t *>(bytes.constData());
        // des_set_key reports weak keys; single DES with any 8 bytes is what the peer speaks.
        des_set_key(&ctx, raw);
        // CBC updates the IV in place, so each call needs a fresh cipher to start again from the
        // key.
        std::copy(raw, raw + BlockSize, iv);
    }
};
} // namespace

QByteArray EncDec::desKeyBytes(const QByteArray &key)
{
    QByteArray bytes = key.left(BlockSize);
    // A three-byte key gains five zero bytes; a ten-byte key loses its last two.
    bytes.append(QByteArray(BlockSize - bytes.size(), '\0'));
    return bytes;
}

QString EncDec::md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

std::optional<QString> EncDec::encryptUseDES(const QString &plaintext)
{
    return encryptUseDES(plaintext, AppConfig::current().desKey);
}

std::optional<QString> EncDec::encryptUseDES(const QString &plaintext, const QByteArray &key)
{
    QByteArray data = plaintext.toUtf8();
    // 1023 bytes pad to at most 1024, the size of the protocol's buffer.
    if (data.size() > MaxPlaintextBytes) {
        qCWarning(lcEnvelope) << "DES加密失败";
        return std::nullopt;
    }
    // Always 1 to 8 bytes: 5 bytes of data gain three 0x03 bytes, and 8 bytes gain a whole block
    // of 0x08.
    const int padding = BlockSize - data.size() % BlockSize;
    data.append(QByteArray(padding, char(padding)));

    DesCipher cipher(key);
    QByteArray out(data.size(), Qt::Uninitialized);
    cbc_encrypt(&cipher.ctx, reinterpret_cast<nettle_cipher_func *>(des_encrypt), BlockSize, cipher.iv,
                size_t(data.size()), reinterpret_cast<uint8_t *>(out.data()),
                reinterpret_cast<const uint8_t *>(data.constData()));
    // Only "+" is escaped; "/" and "=" stay as Base64 writes them.
    return QString::fromLatin1(out.toBase64()).replace(QLatin1Char('+'), QLatin1String("%2B"));
}

std::optional<QByteArray> EncDec::decryptUseDES(const QString &envelope, const QByteArray &key)
{
    const QByteArray base64 = QString(envelope).replace(QLatin1String("%2B"), QLatin1String("+")).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray data = *decoded;
    // The ciphertext must be whole blocks, and at least one.
    if (data.isEmpty() || data.size() % BlockSize != 0)
        return std::nullopt;

    DesCipher cipher(key);
    QByteArray out(data.size(), Qt::Uninitialized);
    cbc_decrypt(&cipher.ctx, reinterpret_cast<nettle_cipher_func *>(des_decrypt), BlockSize, cipher.iv,
                size_t(data.size()), reinterpret_cast<uint8_t *>(out.data()),
                reinterpret_cast<const uint8_t *>(data.constData()));
    // The last byte names the padding length, and each of those bytes must hold that length.
    const int padding = static_cast<unsigned char>(out.back());
    if (padding < 1 || padding > BlockSize)
        return std::nullopt;
    for (int i = out.size() - padding; i < out.size(); ++i)
        if (static_cast<unsigned char>(out.at(i)) != padding)
            return std::nullopt;
    out.chop(padding);
    return out;
}
