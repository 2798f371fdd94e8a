#include "QueryText.h"

#include <QUrl>

namespace QueryText {
QString encoded(const QString &freeText)
{
    // Letters, digits and "-._~" stay literal anyway; these are the rest of the query's own
    // characters, without the three that separate and join parameters.
    static const QByteArray keptLiteral = QByteArrayLiteral("!$'()*,/:;?@");
    const QByteArray encoded = QUrl::toPercentEncoding(freeText, keptLiteral);
    // Never a null text: the parameter text would show it as "(null)".
    return encoded.isEmpty() ? QStringLiteral("") : QString::fromLatin1(encoded);
}
} // namespace QueryText
