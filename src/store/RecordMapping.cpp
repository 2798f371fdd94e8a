/*
 * Turns JSON values into gadget fields: fill walks the record's own properties, picks the JSON key
 * for each (a replacement or the field's own name), and writes integer properties through
 * integerOf and every other property as text through textOf. No conversion fails; a value of an
 * unexpected kind gives empty text or 0.
 */
#include "RecordMapping.h"

#include <QJsonValue>
#include <QLocale>
#include <QMetaProperty>
#include <climits>
#include <cmath>

namespace RecordMapping {

QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers print without an exponent (1700000000, not 1.7e+09).
        if (std::trunc(d) == d && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        // Fractions, and whole values of 9e15 or more, print in the shortest form that reads back
        // to the same double; 9e15 lies below 2^53, so the qint64 cast above is exact.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}

int integerOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // NaN and infinity give 0; finite values are truncated toward zero and clamped, so 3.9
        // gives 3 and 1e12 gives INT_MAX.
        return std::isfinite(d) ? int(qBound(double(INT_MIN), std::trunc(d), double(INT_MAX))) : 0;
    }
    case QJsonValue::String:
        return integerOfText(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

int integerOfText(const QString &text)
{
    // Like a C integer reading: leading blanks, an optional sign, then digits.
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit() && trimmed.at(end).unicode() < 128)
        ++end;
    const QString number = trimmed.left(end);
    bool ok = false;
    const qlonglong n = number.toLongLong(&ok);
    if (ok)
        return int(qBound(qlonglong(INT_MIN), n, qlonglong(INT_MAX)));
    // Digits past any integer's range are held to the range like any other large value.
    const bool hasDigits = number.size() > 1 || (number.size() == 1 && number.at(0).isDigit());
    // Parsing fails for an empty prefix, a lone sign, or digits too long for qlonglong;
    // "-99999999999999999999" has digits and gives INT_MIN, while "-" or "abc" gives 0.
    if (!hasDigits)
        return 0;
    return number.startsWith(u'-') ? INT_MIN : INT_MAX;
}

void fill(void *gadget, const QMetaObject &meta, const QJsonObject &dict, const QHash<QString, QString> &replacements)
{
    // Starting at propertyOffset skips any properties that belong to a base meta-object, so only
    // the record's own properties are filled.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QString field = QString::fromLatin1(property.name());
        const QJsonValue value = dict.value(replacements.value(field, field));
        if (property.metaType().id() == QMetaType::Int)
            property.writeOnGadget(gadget, integerOf(value));
        else
            property.writeOnGadget(gadget, textOf(value));
    }
}

} // namespace RecordMapping
