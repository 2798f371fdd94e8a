#include "GameRowCell.h"

GameRowCell::GameRowCell(QObject *parent)
    : QObject(parent)
{
}

void GameRowCell::setCellData(const GameModel &model)
{
    m_gameModel = model;
    m_hasRecord = true;
    Q_EMIT gameModelChanged();
}

QString GameRowCell::discountTextFor(const GameModel &model)
{
    return tr("%1折").arg(model.app_discount);
}
