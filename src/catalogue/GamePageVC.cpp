/*
 * Supplies the detail page's discount badge through the row rule and replaces its record.
 */
#include "GamePageVC.h"

#include "GameRowCell.h"

GamePageVC::GamePageVC(QObject *parent)
    : BaseVC(parent)
{
}

QString GamePageVC::discountText() const
{
    return GameRowCell::discountTextFor(gameModel());
}

void GamePageVC::setGameModel(const GameModel &model)
{
    m_gameModel = model;
    Q_EMIT gameModelChanged();
}
