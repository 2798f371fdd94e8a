#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Where things stand in a JSON text, so that a message can name the line: QJsonDocument keeps
// no positions.
namespace JsonLines {
// For each array at the top level of a valid JSON object, the line each of its entries starts on.
[[nodiscard]] QHash<QString, QList<int>> entryLines(const QByteArray &json);
// The line of a byte offset (a parse error's).
[[nodiscard]] int lineAt(const QByteArray &json, qsizetype offset);
} // namespace JsonLines
