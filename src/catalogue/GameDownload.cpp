#include "GameDownload.h"

#include "CatalogueCodes.h"
#include "app/kit/Platform.h"
#include "service/Reply.h"
#include "service/ServerController.h"

void GameDownload::start(const QString &gameid, const QObject *context)
{
    ServerController::downGame(
        CatalogueCodes::MobilePlatform, gameid, CatalogueCodes::DownloadClientType, context,
        [](const QJsonValue &reply) {
            if (Reply::acceptOrShowMessage(reply))
                Platform::openUrl(Reply::data(reply).toString());
        },
        Reply::logError);
}
