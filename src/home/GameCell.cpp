#include "GameCell.h"

#include "app/kit/Platform.h"
#include "service/Reply.h"
#include "service/ServerController.h"

#include <QJsonObject>

GameCell::GameCell(QObject *parent)
    : QObject(parent)
{
}

void GameCell::setCellData(const GameModel &model)
{
    m_gameModel = model;
    m_hasRecord = true;
    Q_EMIT gameModelChanged();
}

QString GameCell::discountTextFor(const GameModel &model)
{
    return QStringLiteral("%1折").arg(model.app_discount);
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
