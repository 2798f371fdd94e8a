/*
 * Stores one reminder row per key in table openreminder, replacing the row when a key repeats, and
 * lists reminders by time with the key breaking ties, so two openings at the same second come back
 * in key order.
 */
#include "ReminderTable.h"

namespace {
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists openreminder(rkey varchar(100) primary key,gamename varchar(50),"
        "serverid varchar(20),time integer)"},
};
} // namespace

std::span<const SchemaStep> ReminderTable::schema()
{
    return Schema;
}

void ReminderTable::addReminder(const QString &key, const QString &gamename, const QString &serverid, qint64 time)
{
    // time is bound as a 64-bit integer, so its full qint64 range reaches the integer column.
    exec(QStringLiteral("insert or replace into openreminder(rkey,gamename,serverid,time) values(?,?,?,?)"),
         {key, gamename, serverid, time});
}

void ReminderTable::removeReminder(const QString &key)
{
    exec(QStringLiteral("delete from openreminder where rkey=?"), {key});
}

QList<StoredReminder> ReminderTable::getReminders()
{
    QList<StoredReminder> reminders;
    for (const QSqlRecord &row : select(QStringLiteral("select * from openreminder order by time, rkey"))) {
        reminders.append(
            {row.value(QStringLiteral("rkey")).toString(), row.value(QStringLiteral("gamename")).toString(),
             row.value(QStringLiteral("serverid")).toString(), row.value(QStringLiteral("time")).toLongLong()});
    }
    return reminders;
}
