#pragma once

#include <QLoggingCategory>

class AppConfig;

Q_DECLARE_LOGGING_CATEGORY(lcStart)

// Says at start-up where the app found what it needs beside it: the resource directory (and
// the channel read from it), the H5 player program and the service. Each missing part is a
// warning naming the path that was looked at; the app still starts.
// Logged under "ovenda.start" (informational lines are off unless QT_LOGGING_RULES asks).
void reportInstallation(const AppConfig &config);
