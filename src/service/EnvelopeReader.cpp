/*
 * Opens a request envelope in order: the "data" field, its deciphering, the sign, and then the
 * pairs. Each failing step returns at once with its own Status, which errorText turns into a
 * message.
 */
#include "EnvelopeReader.h"

#include "EncDec.h"

QString EnvelopeReader::Result::value(const QString &key) const
{
    // With a repeated key the first pair wins; an absent key reads as empty, like an empty value,
    // so has tells the two apart.
    for (const auto &pair : pairs)
        if (pair.first == key)
            return pair.second;
    return {};
}

bool EnvelopeReader::Result::has(const QString &key) const
{
    return std::any_of(pairs.cbegin(), pairs.cend(), [&](const auto &p) { return p.first == key; });
}

QString EnvelopeReader::Result::errorText() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::NoDataField:
        return QStringLiteral("请求缺少data参数");
    case Status::Undecipherable:
        return QStringLiteral("请求数据无法解密");
    case Status::NoSign:
        return QStringLiteral("请求缺少签名");
    case Status::BadSign:
        return QStringLiteral("签名校验失败");
    }
    return {};
}

QString EnvelopeReader::dataField(const QByteArray &body)
{
    for (const QByteArray &field : body.split('&')) {
        const int eq = field.indexOf('=');
        if (eq < 0 || field.left(eq) != "data")
            continue;
        // fromPercentEncoding leaves "+" as it is: a form-encoded "%252B" becomes "%2B", which
        // decryptUseDES turns back into "+", while a raw "%2B" becomes "+" here.
        return QString::fromUtf8(QByteArray::fromPercentEncoding(field.mid(eq + 1)));
    }
    return {};
}

EnvelopeReader::Result EnvelopeReader::open(const QByteArray &body, const QByteArray &signKey, const QByteArray &desKey)
{
    Result result;
    const QString envelope = dataField(body);
    if (envelope.isEmpty())
        return result;

    const auto plain = EncDec::decryptUseDES(envelope, desKey);
    if (!plain) {
        result.status = Status::Undecipherable;
        return result;
    }
    const QString plaintext = QString::fromUtf8(*plain);
    // The last occurrence is taken, so an "&sign=" inside the parameters stays part of the signed
    // text.
    const int signAt = plaintext.lastIndexOf(QLatin1String("&sign="));
    if (signAt < 0) {
        result.status = Status::NoSign;
        return result;
    }
    result.paramText = plaintext.left(signAt);
    const QString sign = plaintext.mid(signAt + 6);
    if (EncDec::md5(result.paramText + QString::fromUtf8(signKey)) != sign) {
        result.status = Status::BadSign;
        return result;
    }
    // Empty parameter text still yields one pair of two empty strings; a pair without "=" gets an
    // empty value.
    for (const QString &pair : result.paramText.split(QLatin1Char('&'))) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            result.pairs.append({pair, QString()});
        else
            result.pairs.append({pair.left(eq), pair.mid(eq + 1)});
    }
    result.status = Status::Ok;
    return result;
}
