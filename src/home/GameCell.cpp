#include "GameCell.h"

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
        QStringLiteral("2"), gameid, QStringLiteral("3"), context,
        [](const QJsonValue &reply) {
            if (Reply::acceptOrShowMessage(reply))
                Platform::openUrl(Reply::data(reply).toString());
        },
        Reply::logError);
}
