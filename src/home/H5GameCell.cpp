/*
 * Row model for an H5 mini-game. It builds the platform line from the record's platform id and
 * genre. It forwards "开始" to its delegate through the meta-object system, so the delegate can be
 * any object that offers playGame(GameModel).
 */
#include "H5GameCell.h"

#include "CatalogueCodes.h"

#include <QMetaObject>

H5GameCell::H5GameCell(QObject *parent)
    : GameRowCell(parent)
{
}

QString H5GameCell::platformLineFor(const GameModel &model)
{
    // For example, genre "休闲" on the H5 platform gives "休闲 | Tamberi". Any other platform shows
    // the bare genre.
    if (model.plat_id == CatalogueCodes::H5Platform)
        return QStringLiteral("%1 | Tamberi").arg(model.genre_name);
    if (model.plat_id == CatalogueCodes::DovPlatform)
        return QStringLiteral("%1 | dov").arg(model.genre_name);
    return model.genre_name;
}

void H5GameCell::setDelegate(QObject *delegate)
{
    if (delegate == m_delegate)
        return;
    m_delegate = delegate;
    Q_EMIT delegateChanged();
}

void H5GameCell::startTapped()
{
    if (!m_delegate)
        return;
    const QMetaObject *meta = m_delegate->metaObject();
    // Looking up the signature first means a delegate without playGame(GameModel) is ignored
    // silently.
    if (meta->indexOfMethod("playGame(GameModel)") < 0)
        return;
    QMetaObject::invokeMethod(m_delegate, "playGame", Q_ARG(GameModel, m_gameModel));
}
