/*
 * Row model for a downloadable mobile game. The "下载" tap asks the service for the game's download
 * address on the mobile platform and opens it with the system. downGame is static so other "下载"
 * buttons can start the same request.
 */
#include "GameCell.h"

#include "CatalogueCodes.h"
#include "app/kit/Platform.h"
#include "service/Reply.h"
#include "service/ServerController.h"

#include <QJsonObject>

GameCell::GameCell(QObject *parent)
    : GameRowCell(parent)
{
}

void GameCell::downloadTapped()
{
    downGame(m_gameModel.gameid, this);
}

void GameCell::downGame(const QString &gameid, const QObject *context)
{
    ServerController::downGame(
        CatalogueCodes::MobilePlatform, gameid, CatalogueCodes::DownloadClientType, context,
        [](const QJsonValue &reply) {
            // An accepted reply's data is the address. A refused one shows its message instead,
            // and transport errors are only logged.
            if (Reply::acceptOrShowMessage(reply))
                Platform::openUrl(Reply::data(reply).toString());
        },
        Reply::logError);
}
