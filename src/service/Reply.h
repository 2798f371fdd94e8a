#pragma once

#include <QJsonValue>
#include <QString>

// How every screen reads a reply envelope: `state` "ok" means use `data`; anything else
// means show `msg` with the message toast.
namespace Reply {
[[nodiscard]] bool isOk(const QJsonValue &reply);
[[nodiscard]] QJsonValue data(const QJsonValue &reply);
[[nodiscard]] QString msg(const QJsonValue &reply);

// True for an "ok" reply; otherwise shows its `msg` and returns false.
bool acceptOrShowMessage(const QJsonValue &reply);

// A screen's own failure callback: only the log line "error %@".
void logError(const QString &error);
} // namespace Reply
