#pragma once

#include <QString>

// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications). Where there is no bus or no such service, nothing is
// shown and nothing fails: callers show their own toast as well.
namespace DesktopNotifier {
void notify(const QString &summary, const QString &body);
} // namespace DesktopNotifier
