#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace Json {
// Parses a JSON body of any top-level kind (object, array, text, number, true, false, null).
[[nodiscard]] bool parseValue(const QByteArray &body, QJsonValue *value, QString *error);
} // namespace Json
