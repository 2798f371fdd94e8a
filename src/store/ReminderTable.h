#pragma once

#include "DBHelper.h"

#include <QList>
#include <QString>

// One server opening to remind of, as table openreminder keeps it.
struct StoredReminder
{
    QString key; // the caller's name for one opening
    QString gamename;
    QString serverid;
    qint64 time = 0; // seconds since 1970

    friend bool operator==(const StoredReminder &, const StoredReminder &) = default;
};

// Table openreminder: the server openings to remind of, one per key.
class ReminderTable : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    // Setting the same key again replaces its row.
    void addReminder(const QString &key, const QString &gamename, const QString &serverid, qint64 time);
    void removeReminder(const QString &key);
    [[nodiscard]] QList<StoredReminder> getReminders(); // earliest first
};
