#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

struct QMetaObject;

// Fills a record's properties from a JSON object by property name: a missing key or null
// leaves the field empty, numbers become decimal text in text fields, numeric text is
// read into integer fields, values of the wrong kind leave the field empty, and keys that
// match no field are ignored. `replacements` maps a field to the JSON key that fills it.
namespace RecordMapping {
void fill(void *gadget, const QMetaObject &meta, const QJsonObject &dict,
          const QHash<QString, QString> &replacements = {});

[[nodiscard]] QString textOf(const QJsonValue &value);
[[nodiscard]] int integerOf(const QJsonValue &value);
// Text read as a number the way integer fields read it: leading blanks, an optional sign,
// then the digits up to the first other character ("12.5" is 12, "12x" is 12), held to the
// int range; 0 when no digit leads.
[[nodiscard]] int integerOfText(const QString &text);
} // namespace RecordMapping
