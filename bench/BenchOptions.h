#pragma once

#include "service/AppConfig.h"
#include "store/AppSettings.h"

#include <QStringList>
#include <cstdio>

// What every whole-app benchmark takes: "--service URL" and nothing else. Fills the app's
// configuration and skips the launch guide, so the tabs are what is timed; false, with the
// usage on stderr, for anything else.
inline bool takeServiceOption(QStringList args, const char *program, AppConfig *config)
{
    *config = AppConfig::defaults();
    const QString error = config->takeOptions(args);
    if (!error.isEmpty() || args.size() != 1) {
        std::fprintf(stderr, "%s\nusage: %s --service URL\n", qPrintable(error), program);
        return false;
    }
    AppSettings::markOpened();
    return true;
}
