/*
 * Builds the H5 row's platform line from its plat_id, and passes the row's record up when started.
 */
#include "H5GameCell.h"

#include "CatalogueCodes.h"

H5GameCell::H5GameCell(QObject *parent)
    : GameRowCell(parent)
{
}

QString H5GameCell::platformLineFor(const GameModel &model)
{
    if (model.plat_id == CatalogueCodes::H5Platform)
        return QStringLiteral("%1 | Tamberi").arg(model.genre_name);
    if (model.plat_id == CatalogueCodes::DovPlatform)
        return QStringLiteral("%1 | dov").arg(model.genre_name);
    // Any other platform code shows the genre alone.
    return model.genre_name;
}

void H5GameCell::startTapped()
{
    Q_EMIT playRequested(m_gameModel);
}
