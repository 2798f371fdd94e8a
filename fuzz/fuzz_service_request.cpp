// The service's reading of requests. The first byte picks what the rest is:
//  0: a POST body, opened as an envelope with the service's keys;
//  1: a parameter text, signed and enciphered as a client does, that must open to itself;
//  2+: bytes off a connection, fed to the HTTP request reader in pieces of that many bytes.
#include "FuzzSupport.h"
#include "http/HttpRequestReader.h"
#include "protocol/ServiceRequest.h"
#include "service/AppConfig.h"
#include "service/EncDec.h"

#include <QUrl>

namespace {
constexpr qsizetype MaxBody = 4096;

void openBody(const QByteArray &body, const AppConfig &keys)
{
    EnvelopeReader::Result result = EnvelopeReader::open(body, keys.signKey, keys.desKey);
    if (!result.ok()) {
        FuzzSupport::require(!result.errorText().isEmpty(), "a refusal names its reason");
        return;
    }
    const ServiceRequest request(std::move(result), QStringLiteral("http://127.0.0.1"));
    (void)request.api();
    (void)request.decoded(QStringLiteral("username"));
    (void)request.integer(QStringLiteral("page"));
}

void roundTrip(const QByteArray &bytes, const AppConfig &keys)
{
    const QString text = QString::fromUtf8(bytes);
    const QString signedText = text + QStringLiteral("&sign=") + EncDec::md5(text + QString::fromUtf8(keys.signKey));
    const std::optional<QString> envelope = EncDec::encryptUseDES(signedText, keys.desKey);
    FuzzSupport::require(envelope.has_value() == (signedText.toUtf8().size() <= EncDec::MaxPlaintextBytes),
                         "only texts over the cipher buffer are refused");
    if (!envelope)
        return;
    // Both wire forms: form-encoded, and the raw envelope as the synchronous caller sends it.
    for (const QByteArray &body : {"data=" + QUrl::toPercentEncoding(*envelope), "data=" + envelope->toLatin1()}) {
        const EnvelopeReader::Result result = EnvelopeReader::open(body, keys.signKey, keys.desKey);
        FuzzSupport::require(result.ok(), "a well-signed envelope opens");
        FuzzSupport::require(result.paramText == text, "the parameter text reads back unchanged");
        FuzzSupport::require(result.pairs.size() == text.count(QLatin1Char('&')) + 1, "every pair is read");
    }
}

void readConnection(const QByteArray &bytes, int piece)
{
    HttpRequestReader reader(MaxBody);
    QByteArray input;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        input += bytes.mid(at, piece);
        forever {
            const HttpRequestReader::Step step = reader.read(input);
            if (step == HttpRequestReader::Step::Refused) {
                const int status = reader.refusal().status;
                FuzzSupport::require(status >= 400 && status < 500, "a refusal is a client error");
                return;
            }
            if (step == HttpRequestReader::Step::NeedMore)
                break;
            const HttpRequest request = reader.takeRequest();
            FuzzSupport::require(request.body.size() <= MaxBody, "no body over the limit is read");
            FuzzSupport::require(!request.bodyTooLarge || request.body.isEmpty(), "an oversized body is not kept");
            FuzzSupport::require(request.url.path().startsWith(QLatin1Char('/')), "the path is absolute");
            if (request.bodyTooLarge)
                return; // the rest of such a connection is never read
        }
        FuzzSupport::require(input.size() <= HttpRequestReader::MaxHeadBytes + MaxBody + piece,
                             "input waiting is bounded by one request");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (FuzzSupport::quietQt(), true);
    (void)quiet;
    if (size == 0)
        return 0;
    static const AppConfig keys = AppConfig::defaults();
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] == 0)
        openBody(rest, keys);
    else if (data[0] == 1)
        roundTrip(rest, keys);
    else
        readConnection(rest, data[0] - 1);
    return 0;
}
