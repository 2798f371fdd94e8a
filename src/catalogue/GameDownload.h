#pragma once

#include <QString>

class QObject;

// "下载" of a mobile game, from a row or a detail page alike: asks the service for the
// game's package address and hands it to the system.
class GameDownload
{
public:
    // The reply is read only while `context` lives.
    static void start(const QString &gameid, const QObject *context);
};
