#pragma once

#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"

#include <QStringList>

// The names of the games a list holds, in order.
inline QStringList names(RecordListModel *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->at<GameModel>(i).gamename);
    return result;
}
