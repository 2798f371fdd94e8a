/*
 * Logs at start-up the resource directory, channel, H5 player path and service endpoint. It warns
 * when the directory is missing or the player is not executable. It only logs and never stops
 * start-up.
 */
#include "Installation.h"

#include "home/PlayH5GameVC.h"
#include "service/AppConfig.h"
#include "service/ServerController.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStart, "ovenda.start", QtWarningMsg)

void reportInstallation(const AppConfig &config)
{
    // The path is computed once and used both for the log line and for the executable check.
    const QString player = PlayH5GameVC::playerProgram();
    qCInfo(lcStart).noquote() << "resources" << config.resourcesDir << "channel" << ServerController::gettgid();
    qCInfo(lcStart).noquote() << "player" << player;
    qCInfo(lcStart).noquote() << "service" << config.endpoint().toString();
    if (!QFileInfo(config.resourcesDir).isDir())
        qCWarning(lcStart).noquote() << "the resource directory" << config.resourcesDir
                                     << "does not exist: the default channel is sent";
    if (!QFileInfo(player).isExecutable())
        qCWarning(lcStart).noquote() << "the H5 player" << player << "is missing: H5 games cannot be played";
}
