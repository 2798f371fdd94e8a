#include "GameCell.h"

GameCell::GameCell(QObject *parent)
    : GameRowCell(parent)
    , m_download(new GameDownload(this))
{
    // A reused row shows the download of the game it now holds.
    connect(this, &GameRowCell::gameModelChanged, this, [this] { m_download->setGameid(m_gameModel.gameid); });
}

void GameCell::downloadTapped()
{
    m_download->tap();
}
