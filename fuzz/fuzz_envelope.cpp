// The envelope's cipher: any text the cipher buffer holds (1023 bytes of UTF-8 at most)
// enciphers and deciphers back to itself, any longer one is refused, and deciphering
// arbitrary text never reads or writes out of bounds.
#include "FuzzSupport.h"
#include "service/AppConfig.h"
#include "service/EncDec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (FuzzSupport::quietQt(), true);
    (void)quiet;
    static const QByteArray key = AppConfig::defaults().desKey;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    (void)EncDec::decryptUseDES(QString::fromLatin1(bytes), key);

    const QString text = QString::fromUtf8(bytes);
    const std::optional<QString> envelope = EncDec::encryptUseDES(text, key);
    const bool fits = text.toUtf8().size() <= EncDec::MaxPlaintextBytes;
    FuzzSupport::require(envelope.has_value() == fits, "exactly the texts over 1023 bytes are refused");
    if (envelope) {
        const std::optional<QByteArray> back = EncDec::decryptUseDES(*envelope, key);
        FuzzSupport::require(back.has_value() && *back == text.toUtf8(), "the envelope deciphers to its text");
        FuzzSupport::require(!envelope->contains(QLatin1Char('+')), "no bare '+' is left in the envelope");
    }
    FuzzSupport::require(EncDec::md5(text).size() == 32, "the sign is 32 hexadecimal digits");
    return 0;
}
