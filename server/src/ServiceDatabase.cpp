/*
 * Wraps one named SQLite connection. open() registers and opens it and creates any absent tables
 * and indexes, and the destructor closes and unregisters it. Every statement passes through run(),
 * which prepares, binds values by position, executes and logs failures. scalar() reads a single
 * value on top of run(). transaction(), commit() and rollback() act on the same connection.
 */
#include "ServiceDatabase.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QUuid>

Q_LOGGING_CATEGORY(lcDatabase, "ovenda.service.db")

namespace {
// Each entry holds one statement, since a query runs one at a time. All of them use IF NOT EXISTS,
// so opening an existing file leaves its data alone. In the unique index SQLite treats NULL uids
// as distinct, so any number of unclaimed codes of one pack can coexist.
const char *const Schema[] = {
    "CREATE TABLE IF NOT EXISTS genres (genre_id INTEGER PRIMARY KEY, genre_name TEXT NOT NULL UNIQUE)",
    "CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY, gameid TEXT NOT NULL UNIQUE, gamename TEXT NOT NULL,"
    " zimu TEXT NOT NULL, client_type TEXT NOT NULL, plat_id TEXT NOT NULL, genre_id INTEGER NOT NULL,"
    " app_discount TEXT NOT NULL, gamedes TEXT NOT NULL, shoufa TEXT NOT NULL, f_size TEXT NOT NULL,"
    " release_date TEXT NOT NULL, color TEXT NOT NULL, h5page TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS banners (position INTEGER PRIMARY KEY, game INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS hot_games (platform INTEGER NOT NULL, position INTEGER NOT NULL, game INTEGER NOT "
    "NULL)",
    "CREATE TABLE IF NOT EXISTS gift_packs (cardid TEXT PRIMARY KEY, game INTEGER NOT NULL, cardname TEXT NOT NULL,"
    " youxiaoqi TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS gift_codes (cardid TEXT NOT NULL, code TEXT NOT NULL, uid INTEGER, claimed_at INTEGER)",
    "CREATE UNIQUE INDEX IF NOT EXISTS one_code_per_user ON gift_codes (cardid, uid)",
    "CREATE TABLE IF NOT EXISTS openings (id INTEGER PRIMARY KEY, game INTEGER NOT NULL, day INTEGER NOT NULL,"
    " time TEXT NOT NULL, serverid TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS users (uid INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, salt BLOB NOT NULL,"
    " hash BLOB NOT NULL, mob TEXT NOT NULL DEFAULT '', tgid TEXT NOT NULL, created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, uid INTEGER NOT NULL, created_at INTEGER NOT "
    "NULL)",
    "CREATE TABLE IF NOT EXISTS verification_codes (purpose TEXT NOT NULL, target TEXT NOT NULL, code_hash TEXT NOT "
    "NULL,"
    " expires_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (purpose, target))",
    "CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY, uid INTEGER, mobile TEXT NOT NULL, qq TEXT NOT NULL,"
    " content TEXT NOT NULL, created_at INTEGER NOT NULL)",
};
} // namespace

// A fresh UUID as the connection name keeps each instance's connection apart in Qt's registry of
// named connections.
ServiceDatabase::ServiceDatabase()
    : m_connection(QUuid::createUuid().toString())
{
}

ServiceDatabase::~ServiceDatabase()
{
    m_db.close();
    // The handle is dropped before removeDatabase, which expects no live QSqlDatabase still using
    // the connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QString ServiceDatabase::open(const QString &path)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        return QStringLiteral("cannot open the database %1: %2").arg(path, m_db.lastError().text());
    // Stops at the first failing statement and leaves the tables created before it in place.
    for (const char *statement : Schema) {
        bool ok = false;
        run(QString::fromLatin1(statement), {}, &ok);
        if (!ok)
            return QStringLiteral("cannot create the tables in %1: %2").arg(path, m_db.lastError().text());
    }
    return {};
}

bool ServiceDatabase::isEmpty()
{
    // A failed query also yields an invalid QVariant, whose toInt() is 0, so a failure reads as
    // empty too.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM games")).toInt() == 0;
}

QSqlQuery ServiceDatabase::run(const QString &sql, const QVariantList &values, bool *ok)
{
    QSqlQuery query(m_db);
    // When prepare fails, nothing is bound or executed; done stays false and the failure is logged
    // below.
    bool done = query.prepare(sql);
    if (done) {
        for (const QVariant &value : values) {
            // A null QString would bind as SQL NULL; a text is never NULL here, only empty.
            const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
            query.addBindValue(nullText ? QVariant(QStringLiteral("")) : value);
        }
        done = query.exec();
    }
    if (!done)
        qCWarning(lcDatabase).noquote() << "statement failed:" << query.lastError().text() << "in" << sql;
    if (ok)
        *ok = done;
    // The query is returned even after a failure. A caller that passes no ok can only tell from
    // the query's state or from reading no rows.
    return query;
}

QVariant ServiceDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    // A failed statement reaches here with no row, so it cannot be told apart from an empty
    // result.
    return query.next() ? query.value(0) : QVariant();
}
