#include "GameRowCell.h"

#include "app/platform/AppLanguage.h"

#include <cmath>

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
    // The figure counts the tenths paid (8.5 pays 85%), as Chinese readers count a discount;
    // to English readers that reads as a rating, so they are told what comes off.
    bool isNumber = false;
    const double paid = model.app_discount.toDouble(&isNumber);
    if (AppLanguage::current() == AppLanguage::Language::English && isNumber && paid > 0 && paid <= 10)
        return tr("减%1%").arg(QString::number(std::round((100 - paid * 10) * 10) / 10, 'g', 3));
    return tr("%1折").arg(model.app_discount);
}
