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
} // namespace RecordMapping
