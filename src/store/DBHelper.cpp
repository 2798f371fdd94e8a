/*
 * Opens the app's SQLite file on its own named connection and runs every statement through one
 * path that logs failures and records damage codes. It upgrades the schema one version at a time
 * from the steps each table class supplies. prepare() decides at start-up whether the file is
 * usable: a newer or damaged file is renamed aside along with its journal files and replaced by a
 * fresh one, while other failures leave the app without a database.
 */
#include "DBHelper.h"

#include "DownloadTable.h"
#include "MessageTable.h"
#include "PlayedH5Games.h"
#include "ReminderTable.h"
#include "SearchTexts.h"
#include "StoredReplies.h"
#include "UserTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

namespace {
// Of this file alone: programs that link the service's database too have a category of that name.
Q_LOGGING_CATEGORY(lcDatabase, "ovenda.database")

using Schema = std::span<const SchemaStep> (*)();

// Every table of the file; each class owns its statements.
constexpr Schema Schemas[] = {
    &UserTable::schema,     &MessageTable::schema,  &PlayedH5Games::schema, &SearchTexts::schema,
    &ReminderTable::schema, &StoredReplies::schema, &DownloadTable::schema,
};

// SQLite's primary result codes for a file that is not a database or is damaged.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// Moves the file and what SQLite keeps beside it to `keptAs`.
bool moveAside(const QString &path, const QString &keptAs)
{
    // Each existing sidecar moves to keptAs plus the same suffix, so path-wal becomes keptAs-wal.
    // A failed sidecar rename is ignored; only the main rename decides the result.
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString sidecar = path + QLatin1String(suffix);
        if (QFile::exists(sidecar))
            QFile::rename(sidecar, keptAs + QLatin1String(suffix));
    }
    return QFile::rename(path, keptAs);
}

QString nextConnectionName()
{
    // Atomic, so helpers made on different threads still get distinct connection names.
    static std::atomic_int counter = 0;
    return QStringLiteral("ovenda.db.%1").arg(++counter);
}
} // namespace

QString DBHelper::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/zbkbox.db");
}

DBHelper::DBHelper()
    : DBHelper(defaultPath())
{
}

DBHelper::DBHelper(const QString &path)
    : m_connectionName(nextConnectionName())
{
    // SQLite does not create missing directories, so the parent directory is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        qCWarning(lcDatabase) << "cannot open" << path << ":" << m_db.lastError().text();
}

DBHelper::~DBHelper()
{
    close();
    // The handle is released before removeDatabase(), which expects no QSqlDatabase still using
    // the connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool DBHelper::run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (!m_db.isOpen())
        return false; // already logged when opening failed
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        qCWarning(lcDatabase) << "statement failed:" << statement << ":" << query.lastError().text();
        // Masking keeps the primary code, so an extended code such as 267 becomes 11.
        const int code = query.lastError().nativeErrorCode().toInt() & 0xff; // without the extended bits
        // Once seen, damage stays recorded even after later statements succeed.
        m_damageSeen = m_damageSeen || code == SqliteCorrupt || code == SqliteNotADatabase;
    }
    return ok;
}

bool DBHelper::exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(m_db);
    return run(query, statement, values);
}

DBHelper::Rows DBHelper::select(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    Rows rows;
    if (run(query, statement, values)) {
        while (query.next())
            rows.append(query.record());
    }
    return rows;
}

int DBHelper::latestVersion()
{
    // Computed once, as the highest step version across all tables.
    static const int latest = [] {
        int version = 0;
        for (const Schema schema : Schemas) {
            for (const SchemaStep &step : schema())
                version = std::max(version, step.version);
        }
        return version;
    }();
    return latest;
}

int DBHelper::schemaVersion()
{
    const Rows rows = select(QStringLiteral("pragma user_version"));
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

bool DBHelper::inittables()
{
    const int from = schemaVersion();
    if (from < 0)
        return false;
    if (from > latestVersion()) {
        qCWarning(lcDatabase) << "the file is of version" << from << ", newer than this build's" << latestVersion()
                              << "; it is left as it is";
        return false;
    }
    // Each version runs in its own transaction, gathering that version's steps from every table in
    // Schemas order. For example, from version 1 with latest 3, it applies 2 and then 3, and a
    // failure at 3 leaves the file at 2.
    for (int version = from + 1; version <= latestVersion(); ++version) {
        const bool upgraded = inTransaction([&] {
            for (const Schema schema : Schemas) {
                for (const SchemaStep &step : schema()) {
                    if (step.version == version && !exec(QLatin1String(step.statement)))
                        return false;
                }
            }
            // A pragma takes no bound value; the number is this build's own.
            return exec(QStringLiteral("pragma user_version=%1").arg(version));
        });
        if (!upgraded) {
            qCWarning(lcDatabase) << "the upgrade to version" << version << "failed; the file stays at" << version - 1;
            return false;
        }
    }
    return true;
}

bool DBHelper::passesQuickCheck()
{
    const Rows rows = select(QStringLiteral("pragma quick_check"));
    return rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok");
}

DBHelper::Opening DBHelper::prepare(const QString &path)
{
    Opening opening;
    {
        // The inner scope closes this connection before the file is renamed.
        DBHelper db(path);
        const int version = db.schemaVersion();
        if (version > latestVersion())
            opening.kind = Opening::KeptAsideNewer;
        else if ((version < 0 && db.lastFailureIsDamage()) || (version >= 0 && !db.passesQuickCheck()))
            opening.kind = Opening::KeptAsideDamaged;
        else if (version < 0 || !db.inittables())
            opening.kind = Opening::Unusable;
        if (opening.kind == Opening::Ready || opening.kind == Opening::Unusable)
            return opening;
    }
    // Kept, not deleted: what the user had may still be recovered from it, or read by the
    // newer build it came from.
    const QString reason
        = opening.kind == Opening::KeptAsideNewer ? QStringLiteral("newer") : QStringLiteral("damaged");
    // Named <path>.<reason>-yyyyMMdd-HHmmss in UTC, with -2, -3 and so on appended while that name
    // is taken.
    const QString keptAs
        = QStringLiteral("%1.%2-%3")
              .arg(path, reason, QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    opening.keptAs = keptAs;
    for (int n = 2; QFile::exists(opening.keptAs); ++n)
        opening.keptAs = keptAs + QStringLiteral("-%1").arg(n);
    if (!moveAside(path, opening.keptAs)) {
        qCWarning(lcDatabase) << "cannot move" << path << "aside; the app runs without its database";
        return {Opening::Unusable, {}};
    }
    qCWarning(lcDatabase).noquote() << "the database was" << reason << "; kept as" << opening.keptAs
                                    << "and started afresh";
    // A new file at path is built from version 1 up. If that fails, the result is Unusable, though
    // keptAs still names the moved file.
    DBHelper fresh(path);
    if (!fresh.inittables())
        opening.kind = Opening::Unusable;
    return opening;
}

bool DBHelper::istableexits(const QString &tableName)
{
    const Rows rows = select(QStringLiteral("select count(name) as countNum from sqlite_master "
                                            "where type='table' and name=?"),
                             {tableName});
    // Counts only tables, so a view of that name does not count.
    return !rows.isEmpty() && rows.first().value(QStringLiteral("countNum")).toInt() == 1;
}

bool DBHelper::inTransaction(const std::function<bool()> &statements)
{
    if (!m_db.transaction())
        return false;
    // Rolls back when the statements report false; a failed commit also returns false.
    if (statements())
        return m_db.commit();
    m_db.rollback();
    return false;
}

void DBHelper::close()
{
    m_db.close();
}
