/*
 * Base of the game pages. It holds the page's game record and emits gameModelChanged on every set,
 * even an unchanged one. Its discount text uses the same wording as the game rows.
 */
#include "GamePageVC.h"

#include "GameCell.h"

GamePageVC::GamePageVC(QObject *parent)
    : BaseVC(parent)
{
}

QString GamePageVC::discountText() const
{
    return GameCell::discountTextFor(gameModel());
}

void GamePageVC::setGameModel(const GameModel &model)
{
    m_gameModel = model;
    Q_EMIT gameModelChanged();
}
