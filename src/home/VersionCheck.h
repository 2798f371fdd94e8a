#pragma once

#include <QJsonObject>
#include <QStringList>

// Reading the version reply: whether it announces a newer client, and its notes.
namespace VersionCheck {
// Leading spaces skipped, then the longest beginning that is a decimal number, as a 32-bit
// float; a text that does not begin with a number reads as 0 ("1.2.3" → 1.2, "1.10" → 1.1).
[[nodiscard]] float readVersion(const QString &text);

[[nodiscard]] bool isNewer(const QString &own, const QString &announced);

// The note lines of `d`, split at every "|"; an empty `d` is one empty line, none is none.
[[nodiscard]] QStringList noteLines(const QJsonObject &updateDic);

// `f` read as an integer: non-zero means the update is forced.
[[nodiscard]] bool isForced(const QJsonObject &updateDic);
} // namespace VersionCheck
