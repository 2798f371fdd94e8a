#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <exception>
#include <map>

class QSqlError;

// Where the service keeps its data: an SQLite file of its own (the default), or a PostgreSQL
// database that any number of instances share.
struct DatabaseLocation
{
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString path; // SQLite: the file
    // PostgreSQL: what libpq is given; a host starting with "/" is the directory of its socket.
    QString host;
    int port = -1;
    QString user;
    QString password; // empty: libpq's own sources (PGPASSWORD, ~/.pgpass)
    QString name;

    // postgresql://user:password@host:port/dbname, also with ?host=/socket/dir; an error text when unusable.
    [[nodiscard]] static QString parse(const QString &text, DatabaseLocation *location);
    // The SQLite file a data folder holds.
    [[nodiscard]] static DatabaseLocation inDataFolder(const QString &dataDir);
    // For the log and messages: never the password.
    [[nodiscard]] QString describe() const;
};

// A statement failed for want of the database (gone, locked, broken), not because of the
// data: the request it served cannot be answered truthfully, and is answered "busy".
class DatabaseFailure : public std::exception
{
public:
    [[nodiscard]] const char *what() const noexcept override { return "the database failed"; }
};

// The service's one database connection. Every statement goes through run() with bound
// values; nothing is ever formatted into SQL text. The schema carries a version, and
// open() brings an older one up to date; a newer one is refused.
class ServiceDatabase
{
public:
    // The schema this build writes and understands.
    static constexpr int SchemaVersion = 4;

    ServiceDatabase();
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase &) = delete;
    ServiceDatabase &operator=(const ServiceDatabase &) = delete;

    // Connects, then holds other instances off (beginSetup) while it brings the schema up to date:
    // call endSetup() once the first content is in. With `reset`, the data of a PostgreSQL
    // database is dropped first. An error text on failure.
    [[nodiscard]] QString open(const DatabaseLocation &location, bool reset = false);
    [[nodiscard]] QString endSetup();
    [[nodiscard]] bool isEmpty(); // no catalogue seeded yet
    [[nodiscard]] bool isPostgres() const { return m_location.kind == DatabaseLocation::Kind::Postgres; }
    [[nodiscard]] int schemaVersion();

    // From now on a statement that fails other than by a constraint of the data throws
    // DatabaseFailure (after rolling back the transaction it was in): no request goes on
    // with data it could not read or write. Until then (setting up) failures are returned.
    void failRequests() { m_throwing = true; }
    // Statements that failed while serving (each one a request answered busy), for the metrics.
    [[nodiscard]] quint64 failures() const { return m_failures; }

    // Prepares, binds and executes; `ok` (when given) tells whether it worked. Failures are logged.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}, bool *ok = nullptr);
    // The same for a statement run very often, prepared once on this connection and kept: its
    // rows are to be read to the end before it runs again.
    QSqlQuery &runKept(const QString &sql, const QVariantList &values);
    // The first column of the first row, or an invalid QVariant.
    [[nodiscard]] QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Transactions nest: only the outermost one reaches the database, and an inner
    // rollback makes the outer commit roll back. On SQLite a transaction takes the write
    // lock at once (BEGIN IMMEDIATE), so two processes never both read what they then change.
    bool transaction();
    bool commit();
    bool rollback();

    // Whether the database answers now; a broken connection is opened again first.
    [[nodiscard]] bool reachable();

    // "FOR UPDATE SKIP LOCKED" where rows can be locked (PostgreSQL), nothing on SQLite
    // (whose write transaction already holds every other writer off).
    [[nodiscard]] QString skipLocked() const;
    // Case-insensitive LIKE, as SQLite's LIKE already is for ASCII.
    [[nodiscard]] QString like() const;

private:
    QString connect();
    QString migrate();
    QString dropEverything();
    bool execute(const QString &sql);
    static bool bindAndExecute(QSqlQuery &query, const QVariantList &values);
    // After a statement ran: `ok` told, a failure logged and handled.
    void ran(const QSqlError &error, const QString &sql, bool done, bool *ok);
    // A statement failed: throws once requests are served, unless the data refused it.
    void reopenIfSuspect();
    void failed(const QSqlError &error, bool inTransaction);
    // A migration statement with the column types of this back end in place of {id}, {int} and {blob}.
    QString dialect(const char *statement) const;

    QString m_connection;
    QSqlDatabase m_db;
    std::map<QString, QSqlQuery> m_kept; // runKept()'s statements, prepared on m_db as it is open now
    DatabaseLocation m_location;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    bool m_setupLock = false;
    bool m_suspect = false; // the last statement failed: check the connection before the next
    bool m_throwing = false; // failures throw DatabaseFailure
    quint64 m_failures = 0;
};
