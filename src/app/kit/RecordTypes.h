#pragma once

#include "store/GameModel.h"
#include "store/GenreModel.h"
#include "store/GiftModel.h"
#include "store/H5ServerModel.h"
#include "store/UserModel.h"

#include <QtQml/qqmlregistration.h>

// The store's records as QML value types, so views and their tooling know the fields that
// screens read from them.
struct GameModelForeign
{
    Q_GADGET
    QML_FOREIGN(GameModel)
    QML_ANONYMOUS
};

struct GiftModelForeign
{
    Q_GADGET
    QML_FOREIGN(GiftModel)
    QML_ANONYMOUS
};

struct GenreModelForeign
{
    Q_GADGET
    QML_FOREIGN(GenreModel)
    QML_ANONYMOUS
};

struct H5ServerModelForeign
{
    Q_GADGET
    QML_FOREIGN(H5ServerModel)
    QML_ANONYMOUS
};

struct UserModelForeign
{
    Q_GADGET
    QML_FOREIGN(UserModel)
    QML_ANONYMOUS
};
