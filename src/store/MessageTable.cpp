/*
 * Reads and writes table msg; every query's rows go through messages(), which turns the three
 * integer flags into bools by comparing them with 1, so any other stored value reads as false.
 * SQLite's autoincrement assigns the ids, and the change methods only set a flag to 1; none of
 * them clears one.
 */
#include "MessageTable.h"

namespace {
// Written exactly so: other builds of the client read the same file.
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists msg(mid integer primary key autoincrement,title varchar(50),"
        "content text,date integer,read integer,isDelete integer,isExtend integer)"},
};
} // namespace

std::span<const SchemaStep> MessageTable::schema()
{
    return Schema;
}

QList<StoredMessage> MessageTable::messages(const Rows &rows)
{
    QList<StoredMessage> messages;
    for (const QSqlRecord &row : rows) {
        messages.append({row.value(QStringLiteral("mid")).toInt(), row.value(QStringLiteral("title")).toString(),
                         row.value(QStringLiteral("content")).toString(), row.value(QStringLiteral("date")).toInt(),
                         row.value(QStringLiteral("read")).toInt() == 1,
                         row.value(QStringLiteral("isDelete")).toInt() == 1,
                         row.value(QStringLiteral("isExtend")).toInt() == 1});
    }
    return messages;
}

int MessageTable::getmsgmaxid()
{
    const Rows rows = select(QStringLiteral("select max(mid) from msg"));
    // max(mid) over an empty table still gives one row holding NULL, which toInt reads as 0; the
    // list is empty only when the select failed.
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

void MessageTable::addmsgWithMid(const QString &title, const QString &content, int date)
{
    // No mid is bound: SQLite assigns the next one, and the three flags start at 0.
    exec(QStringLiteral("insert into msg(title,content,date,read,isDelete,isExtend) values(?,?,?,0,0,0)"),
         {title, content, date});
}

QList<StoredMessage> MessageTable::getallmsg()
{
    return messages(select(QStringLiteral("select * from msg order by date desc")));
}

std::optional<StoredMessage> MessageTable::getOneMsg(int mid)
{
    // mid is the primary key, so at most one row matches and the first is the only one.
    const QList<StoredMessage> found = messages(select(QStringLiteral("select * from msg where mid=?"), {mid}));
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

void MessageTable::changeRead(int mid)
{
    exec(QStringLiteral("update msg set read=1 where mid=?"), {mid});
}

void MessageTable::changeAllRead()
{
    exec(QStringLiteral("update msg set read=1"));
}

void MessageTable::changeIsDelete(int mid)
{
    exec(QStringLiteral("update msg set isDelete=1 where mid=?"), {mid});
}

void MessageTable::changeIsExtend(int mid)
{
    exec(QStringLiteral("update msg set isExtend=1 where mid=?"), {mid});
}
