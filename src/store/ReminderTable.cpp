#include "ReminderTable.h"

void ReminderTable::addReminder(const QString &key, const QString &gamename, const QString &serverid, qint64 time)
{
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
