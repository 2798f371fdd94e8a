/*
 * Keeps table storedreply's reply bodies by key, capped at Kept rows. keepReply replaces a key's
 * row and trims the table inside one transaction, ranking rows by their autoincrement mid rather
 * than by the stored clock value. storedReply and count read the table back.
 */
#include "StoredReplies.h"

namespace {
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists storedreply(mid integer primary key autoincrement,rkey text unique,"
        "body blob,storedat integer)"},
};
} // namespace

std::span<const SchemaStep> StoredReplies::schema()
{
    return Schema;
}

void StoredReplies::keepReply(const QString &key, const QByteArray &body, qint64 storedAt)
{
    // The most recent are those kept last, whatever their clock said.
    inTransaction([&] {
        // Deleting before inserting gives a kept-again key a new, higher mid, so it counts as
        // newest. The trim then keeps the Kept highest mids: with 200 kept, the 201st new key
        // drops the row with the lowest mid. The && chain stops at the first step that fails.
        return exec(QStringLiteral("delete from storedreply where rkey=?"), {key})
               && exec(QStringLiteral("insert into storedreply(rkey,body,storedat) values(?,?,?)"),
                       {key, body, storedAt})
               && exec(QStringLiteral("delete from storedreply where mid not in "
                                      "(select mid from storedreply order by mid desc limit ?)"),
                       {Kept});
    });
}

std::optional<StoredReply> StoredReplies::storedReply(const QString &key)
{
    const Rows rows = select(QStringLiteral("select body,storedat from storedreply where rkey=?"), {key});
    if (rows.isEmpty())
        return std::nullopt;
    return StoredReply{rows.first().value(0).toByteArray(), rows.first().value(1).toLongLong()};
}

int StoredReplies::count()
{
    const Rows rows = select(QStringLiteral("select count(*) from storedreply"));
    // An empty result gives 0 instead of reading a row that is not there.
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}
