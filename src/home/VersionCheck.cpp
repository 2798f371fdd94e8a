/*
 * Stateless helpers for the version reply. Versions are compared as leading decimal numbers, the
 * notes come from "d" and the forced flag from "f".
 */
#include "VersionCheck.h"

#include "store/RecordMapping.h"

#include <QRegularExpression>

namespace VersionCheck {
float readVersion(const QString &text)
{
    // The match is anchored at the start, so "  2.0beta" reads 2.0 and "x1" finds no match and
    // reads 0.
    static const QRegularExpression number(
        QStringLiteral("^[ \\t\\n\\r\\f\\v]*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toFloat() : 0.0f;
}

bool isNewer(const QString &own, const QString &announced)
{
    // Equal readings are not newer: "1.10" against "1.1" is 1.1 < 1.1, which is false.
    return readVersion(own) < readVersion(announced);
}

QStringList noteLines(const QJsonObject &updateDic)
{
    const QJsonValue notes = updateDic.value(QLatin1String("d"));
    if (notes.isUndefined() || notes.isNull())
        return {};
    QString text = notes.isString() ? notes.toString() : QString();
    // A numeric "d" becomes its text and so gives one line.
    if (notes.isDouble())
        text = QString::number(notes.toDouble());
    return text.split(QLatin1Char('|'));
}

bool isForced(const QJsonObject &updateDic)
{
    return RecordMapping::integerOf(updateDic.value(QLatin1String("f"))) != 0;
}
} // namespace VersionCheck
