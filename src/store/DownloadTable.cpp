/*
 * Keeps one row per download key in table download, turning a StoredDownload into columns and
 * back; the done flag is stored as 1 or 0 and read back as true for any nonzero value. Writes go
 * through DBHelper's exec, so a failed statement is not reported to the caller.
 */
#include "DownloadTable.h"

namespace {
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists download(dkey varchar(100) primary key,url text,file text,"
        "etag text,total integer,done integer)"},
};
} // namespace

std::span<const SchemaStep> DownloadTable::schema()
{
    return Schema;
}

void DownloadTable::saveDownload(const StoredDownload &download)
{
    // "insert or replace" acts on the primary key dkey: saving key "g1" twice leaves one row
    // holding the second call's values.
    exec(QStringLiteral("insert or replace into download(dkey,url,file,etag,total,done) values(?,?,?,?,?,?)"),
         {download.key, download.url, download.file, download.etag, download.total, download.done ? 1 : 0});
}

void DownloadTable::removeDownload(const QString &key)
{
    exec(QStringLiteral("delete from download where dkey=?"), {key});
}

QList<StoredDownload> DownloadTable::getDownloads()
{
    QList<StoredDownload> downloads;
    // Rows come back sorted by key text, so the list order does not depend on when each download
    // was saved.
    for (const QSqlRecord &row : select(QStringLiteral("select * from download order by dkey"))) {
        downloads.append({row.value(QStringLiteral("dkey")).toString(), row.value(QStringLiteral("url")).toString(),
                          row.value(QStringLiteral("file")).toString(), row.value(QStringLiteral("etag")).toString(),
                          row.value(QStringLiteral("total")).toLongLong(),
                          row.value(QStringLiteral("done")).toInt() != 0});
    }
    return downloads;
}
