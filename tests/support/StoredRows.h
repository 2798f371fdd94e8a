#pragma once

#include "store/DBHelper.h"
#include "store/PlayedH5Games.h"
#include "store/ReminderTable.h"
#include "store/SearchTexts.h"

// What the default database holds now, each read over a connection of its own.
inline QList<StoredReminder> storedReminders()
{
    DBHelper db;
    return ReminderTable(db).getReminders();
}

inline QList<PlayedGame> playedGames()
{
    DBHelper db;
    return PlayedH5Games(db).getH5Game();
}

inline QStringList storedSearchTexts()
{
    DBHelper db;
    return SearchTexts(db).getSearchTexts();
}
