#include "GameCell.h"

#include "GameDownload.h"

GameCell::GameCell(QObject *parent)
    : GameRowCell(parent)
{
}

void GameCell::downloadTapped()
{
    GameDownload::start(m_gameModel.gameid, this);
}
