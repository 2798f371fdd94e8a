#include "ServiceDatabase.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QUrlQuery>
#include <QUuid>

Q_LOGGING_CATEGORY(lcDatabase, "ovenda.service.db")

namespace {
// Each entry takes the schema from the version before it to its own number. The first is the
// layout the service wrote before versions were kept: its statements only create what is
// missing, so a file of that time comes through it unchanged and takes the later steps.
const QList<QList<const char *>> Migrations = {
    {
        "CREATE TABLE IF NOT EXISTS genres (genre_id {id}, genre_name TEXT NOT NULL UNIQUE)",
        "CREATE TABLE IF NOT EXISTS games (id {id}, gameid TEXT NOT NULL UNIQUE, gamename TEXT NOT NULL,"
        " zimu TEXT NOT NULL, client_type TEXT NOT NULL, plat_id TEXT NOT NULL, genre_id {int} NOT NULL,"
        " app_discount TEXT NOT NULL, gamedes TEXT NOT NULL, shoufa TEXT NOT NULL, f_size TEXT NOT NULL,"
        " release_date TEXT NOT NULL, color TEXT NOT NULL, h5page TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS banners (position {id}, game {int} NOT NULL)",
        "CREATE TABLE IF NOT EXISTS hot_games (platform {int} NOT NULL, position {int} NOT NULL, game {int} NOT NULL)",
        "CREATE TABLE IF NOT EXISTS gift_packs (cardid TEXT PRIMARY KEY, game {int} NOT NULL, cardname TEXT NOT NULL,"
        " youxiaoqi TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS gift_codes (cardid TEXT NOT NULL, code TEXT NOT NULL, uid {int}, claimed_at {int})",
        "CREATE UNIQUE INDEX IF NOT EXISTS one_code_per_user ON gift_codes (cardid, uid)",
        "CREATE TABLE IF NOT EXISTS openings (id {id}, game {int} NOT NULL, day {int} NOT NULL,"
        " time TEXT NOT NULL, serverid TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS users (uid {id}, username TEXT NOT NULL UNIQUE, salt {blob} NOT NULL,"
        " hash {blob} NOT NULL, mob TEXT NOT NULL DEFAULT '', tgid TEXT NOT NULL, created_at {int} NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, uid {int} NOT NULL, created_at {int} NOT "
        "NULL)",
        "CREATE TABLE IF NOT EXISTS verification_codes (purpose TEXT NOT NULL, target TEXT NOT NULL,"
        " code_hash TEXT NOT NULL, expires_at {int} NOT NULL, attempts {int} NOT NULL DEFAULT 0,"
        " PRIMARY KEY (purpose, target))",
        "CREATE TABLE IF NOT EXISTS feedback (id {id}, uid {int}, mobile TEXT NOT NULL, qq TEXT NOT NULL,"
        " content TEXT NOT NULL, created_at {int} NOT NULL)",
    },
    {
        // Codes get an id of their own: claims pick one row by it on every back end.
        "CREATE TABLE gift_codes_new (id {id}, cardid TEXT NOT NULL, code TEXT NOT NULL, uid {int}, claimed_at {int})",
        "INSERT INTO gift_codes_new (cardid, code, uid, claimed_at) SELECT cardid, code, uid, claimed_at FROM "
        "gift_codes",
        "DROP TABLE gift_codes",
        "ALTER TABLE gift_codes_new RENAME TO gift_codes",
        "CREATE UNIQUE INDEX one_code_per_user ON gift_codes (cardid, uid)",
        "CREATE INDEX free_codes ON gift_codes (cardid, id)",
        // Sessions end; those already open get the lifetime new ones have by default (30 days).
        "ALTER TABLE sessions ADD COLUMN expires_at {int} NOT NULL DEFAULT 0",
        "UPDATE sessions SET expires_at = created_at + 2592000",
        // Milliseconds tell a user's logins of one second apart when the oldest are let go.
        "ALTER TABLE sessions ADD COLUMN opened_ms {int} NOT NULL DEFAULT 0",
        "CREATE INDEX sessions_by_user ON sessions (uid, expires_at)",
        // Codes live five minutes, so the unsalted ones of the old layout are simply dropped.
        "DROP TABLE verification_codes",
        "CREATE TABLE verification_codes (purpose TEXT NOT NULL, target TEXT NOT NULL, salt {blob} NOT NULL,"
        " code_hash TEXT NOT NULL, expires_at {int} NOT NULL, attempts {int} NOT NULL DEFAULT 0,"
        " attempts_since {int} NOT NULL DEFAULT 0, PRIMARY KEY (purpose, target))",
        "CREATE TABLE code_requests (scope TEXT NOT NULL, subject TEXT NOT NULL, issued_at {int} NOT NULL)",
        "CREATE INDEX code_requests_by_subject ON code_requests (scope, subject, issued_at)",
        "CREATE TABLE login_failures (scope TEXT NOT NULL, subject TEXT NOT NULL, failures {int} NOT NULL,"
        " last_failure {int} NOT NULL, blocked_until {int} NOT NULL, PRIMARY KEY (scope, subject))",
    },
    {
        // Names that look alike are one name: each user's name is also kept as its comparison
        // key, unique. The keys of earlier users are filled in at start, where the
        // normalization is at hand; those whose key another already holds keep none.
        "ALTER TABLE users ADD COLUMN name_key TEXT",
        "CREATE UNIQUE INDEX users_by_name_key ON users (name_key)",
        // Addresses a user has logged in from, which a block on the whole account lets through.
        "CREATE TABLE known_logins (uid {int} NOT NULL, address TEXT NOT NULL, last_login {int} NOT NULL,"
        " PRIMARY KEY (uid, address))",
        // What one subject (an address, a user) has used of a rationed action in its current window.
        "CREATE TABLE allowances (scope TEXT NOT NULL, subject TEXT NOT NULL, ends_at {int} NOT NULL,"
        " used {int} NOT NULL, PRIMARY KEY (scope, subject))",
        "CREATE INDEX allowances_by_end ON allowances (ends_at)",
    },
    {
        // The catalogue is run while instances serve: games can be taken off the lists, carry a
        // package file of their own (its SHA-256 in hex), users can be locked out, and every
        // change an operator makes is kept with who made it and when.
        "ALTER TABLE games ADD COLUMN hidden {int} NOT NULL DEFAULT 0",
        "ALTER TABLE games ADD COLUMN package_file TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE games ADD COLUMN package_size {int} NOT NULL DEFAULT 0",
        "ALTER TABLE games ADD COLUMN package_digest TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE users ADD COLUMN locked {int} NOT NULL DEFAULT 0",
        "CREATE TABLE audit (id {id}, at_ms {int} NOT NULL, actor TEXT NOT NULL, change TEXT NOT NULL)",
        "CREATE INDEX gift_codes_by_code ON gift_codes (code)",
    },
};
static_assert(ServiceDatabase::SchemaVersion == 4, "a new schema version needs its migration above");

// Tables --reset drops from a PostgreSQL database (an SQLite file is deleted instead).
const char *const Tables[] = {"schema_version",     "genres",        "games",    "banners",        "hot_games",
                              "gift_packs",         "gift_codes",    "openings", "users",          "sessions",
                              "verification_codes", "code_requests", "feedback", "login_failures", "known_logins",
                              "allowances",         "audit"};

// Instances that start together on one PostgreSQL database take turns at migrating and seeding.
constexpr qint64 SetupLockKey = 0x6f76656e6461; // "ovenda"

// A constraint of the schema refused the statement (a name taken, a code claimed twice): the
// caller's answer to give, not a failure of the database.
bool refusedByData(const QSqlError &error, bool postgres)
{
    const QString code = error.nativeErrorCode();
    if (postgres)
        return code.startsWith(QLatin1String("23")); // SQLSTATE class 23, integrity constraint violation
    bool number = false;
    const int value = code.toInt(&number);
    return number && (value & 0xff) == 19; // SQLITE_CONSTRAINT, and its extended codes
}
} // namespace

QString DatabaseLocation::parse(const QString &text, DatabaseLocation *location)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return QStringLiteral("--database wants postgresql://user:password@host:port/dbname, not \"%1\"")
            .arg(url.toDisplayString(QUrl::RemovePassword));
    DatabaseLocation parsed;
    parsed.kind = Kind::Postgres;
    parsed.host = url.host();
    // A socket directory can also come as a query item, the way libpq's own URIs write it.
    const QString socketDir = QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (!socketDir.isEmpty()) {
        if (!socketDir.startsWith(QLatin1Char('/')))
            return QStringLiteral("--database: host= wants the directory of the server's socket, such as "
                                  "/var/run/postgresql");
        parsed.host = socketDir;
    }
    if (parsed.host.isEmpty())
        return QStringLiteral("--database: the address names no host (use host=/var/run/postgresql for a socket)");
    parsed.port = url.port(-1);
    parsed.user = url.userName(QUrl::FullyDecoded);
    parsed.password = url.password(QUrl::FullyDecoded);
    parsed.name = url.path(QUrl::FullyDecoded).mid(1);
    if (parsed.name.isEmpty() || parsed.name.contains(QLatin1Char('/')))
        return QStringLiteral("--database: the address names no database (…/dbname at its end)");
    *location = parsed;
    return {};
}

DatabaseLocation DatabaseLocation::inDataFolder(const QString &dataDir)
{
    DatabaseLocation location;
    location.path = dataDir + QStringLiteral("/catalogue.db");
    return location;
}

QString DatabaseLocation::describe() const
{
    if (kind == Kind::Sqlite)
        return path;
    QString where = host;
    if (port >= 0)
        where += QStringLiteral(":") + QString::number(port);
    return QStringLiteral("postgresql://%1@%2/%3").arg(user, where, name);
}

ServiceDatabase::ServiceDatabase()
    : m_connection(QUuid::createUuid().toString())
{
}

ServiceDatabase::~ServiceDatabase()
{
    m_kept.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QString ServiceDatabase::connect()
{
    if (!m_db.isValid()) {
        const bool postgres = isPostgres();
        m_db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_connection);
        if (!m_db.isValid())
            return postgres ? QStringLiteral("Qt's PostgreSQL driver is missing (install libqt6sql6-psql)")
                            : QStringLiteral("Qt's SQLite driver is missing (install libqt6sql6-sqlite)");
        if (postgres) {
            m_db.setHostName(m_location.host);
            m_db.setPort(m_location.port);
            m_db.setUserName(m_location.user);
            m_db.setPassword(m_location.password);
            m_db.setDatabaseName(m_location.name);
            // A database that does not answer must not hold a request, or the health check, for long.
            m_db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        } else {
            m_db.setDatabaseName(m_location.path);
            // Another instance on the same file may hold the write lock for a moment.
            m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        }
    }
    if (!m_db.open())
        return QStringLiteral("cannot open the database %1: %2").arg(m_location.describe(), m_db.lastError().text());
    if (isPostgres())
        execute(QStringLiteral("SET client_min_messages TO WARNING")); // no NOTICE lines for IF NOT EXISTS
    return {};
}

QString ServiceDatabase::open(const DatabaseLocation &location, bool reset)
{
    m_location = location;
    if (QString problem = connect(); !problem.isEmpty())
        return problem;
    if (isPostgres()) {
        bool ok = false;
        run(QStringLiteral("SELECT pg_advisory_lock(?)"), {SetupLockKey}, &ok);
        if (!ok)
            return QStringLiteral("cannot lock %1 for setting it up: %2")
                .arg(m_location.describe(), m_db.lastError().text());
        m_setupLock = true;
        if (reset) {
            if (QString problem = dropEverything(); !problem.isEmpty())
                return problem;
        }
    } else if (!transaction()) {
        return QStringLiteral("cannot lock %1 for setting it up: %2")
            .arg(m_location.describe(), m_db.lastError().text());
    }
    return migrate();
}

QString ServiceDatabase::endSetup()
{
    if (isPostgres()) {
        bool ok = false;
        if (m_setupLock)
            run(QStringLiteral("SELECT pg_advisory_unlock(?)"), {SetupLockKey}, &ok);
        m_setupLock = false;
        return ok ? QString() : QStringLiteral("cannot release the set-up lock of %1").arg(m_location.describe());
    }
    return commit() ? QString() : QStringLiteral("cannot save the set-up of %1").arg(m_location.describe());
}

QString ServiceDatabase::dropEverything()
{
    for (const char *table : Tables) {
        // Table names are the constants above, never input.
        if (!execute(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(QLatin1String(table))))
            return QStringLiteral("cannot drop table %1 for --reset: %2")
                .arg(QLatin1String(table), m_db.lastError().text());
    }
    return {};
}

int ServiceDatabase::schemaVersion()
{
    return scalar(QStringLiteral("SELECT MAX(version) FROM schema_version")).toInt();
}

QString ServiceDatabase::migrate()
{
    if (!execute(dialect("CREATE TABLE IF NOT EXISTS schema_version (version {int} NOT NULL)")))
        return QStringLiteral("cannot read the schema version of %1: %2")
            .arg(m_location.describe(), m_db.lastError().text());
    const int found = schemaVersion();
    if (found > SchemaVersion)
        return QStringLiteral("the database %1 has schema version %2, newer than the %3 this ovenda-service knows;"
                              " run a newer ovenda-service")
            .arg(m_location.describe())
            .arg(found)
            .arg(SchemaVersion);
    for (int version = found + 1; version <= SchemaVersion; ++version) {
        if (!transaction())
            return QStringLiteral("cannot start migrating %1").arg(m_location.describe());
        bool ok = true;
        for (const char *statement : Migrations.at(version - 1)) {
            ok = execute(dialect(statement));
            if (!ok)
                break;
        }
        ok = ok && execute(QStringLiteral("DELETE FROM schema_version"));
        if (ok)
            run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {version}, &ok);
        const QString why = m_db.lastError().text();
        if (!ok || !commit()) {
            rollback();
            return QStringLiteral("cannot bring %1 to schema version %2: %3")
                .arg(m_location.describe())
                .arg(version)
                .arg(why);
        }
    }
    return {};
}

QString ServiceDatabase::dialect(const char *statement) const
{
    QString sql = QString::fromLatin1(statement);
    if (isPostgres()) {
        sql.replace(QLatin1String("{id}"), QLatin1String("BIGSERIAL PRIMARY KEY"));
        sql.replace(QLatin1String("{int}"), QLatin1String("BIGINT"));
        sql.replace(QLatin1String("{blob}"), QLatin1String("BYTEA"));
    } else {
        // Exactly the types the first layout was written with.
        sql.replace(QLatin1String("{id}"), QLatin1String("INTEGER PRIMARY KEY"));
        sql.replace(QLatin1String("{int}"), QLatin1String("INTEGER"));
        sql.replace(QLatin1String("{blob}"), QLatin1String("BLOB"));
    }
    return sql;
}

bool ServiceDatabase::execute(const QString &sql)
{
    bool ok = false;
    run(sql, {}, &ok);
    return ok;
}

bool ServiceDatabase::isEmpty()
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM games")).toInt() == 0;
}

QSqlQuery ServiceDatabase::run(const QString &sql, const QVariantList &values, bool *ok)
{
    reopenIfSuspect();
    QSqlQuery query(m_db);
    bool done = false;
    if (values.isEmpty()) {
        // PostgreSQL prepares no DDL or SET; with nothing to bind there is nothing to prepare for.
        done = query.exec(sql);
    } else if (query.prepare(sql)) {
        done = bindAndExecute(query, values);
    }
    ran(query.lastError(), sql, done, ok);
    return query;
}

QSqlQuery &ServiceDatabase::runKept(const QString &sql, const QVariantList &values)
{
    reopenIfSuspect();
    QSqlQuery &query = m_kept.try_emplace(sql, m_db).first->second;
    // Prepared once, when first run or after it failed.
    const bool prepared = !query.lastQuery().isEmpty() || query.prepare(sql);
    const bool done = prepared && bindAndExecute(query, values);
    if (!done) {
        const QSqlError error = query.lastError();
        query = QSqlQuery(m_db); // prepared afresh next time, on the connection as it is then
        ran(error, sql, false, nullptr);
    }
    return query;
}

bool ServiceDatabase::bindAndExecute(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // A null QString would bind as SQL NULL; a text is never NULL here, only empty.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.bindValue(int(i), nullText ? QVariant(QStringLiteral("")) : value);
    }
    return query.exec();
}

void ServiceDatabase::ran(const QSqlError &error, const QString &sql, bool done, bool *ok)
{
    if (ok)
        *ok = done;
    if (!done) {
        qCWarning(lcDatabase).noquote() << "statement failed:" << error.text() << "in" << sql;
        m_suspect = m_depth == 0;
        failed(error, m_depth > 0);
    }
}

void ServiceDatabase::failed(const QSqlError &error, bool inTransaction)
{
    if (!m_throwing || refusedByData(error, isPostgres()))
        return;
    if (inTransaction) {
        // Nothing after the throw commits or rolls back, so the whole transaction goes now.
        m_depth = 0;
        m_rollbackOnly = false;
        if (isPostgres())
            m_db.rollback();
        else
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    }
    m_suspect = true;
    ++m_failures;
    throw DatabaseFailure();
}

QVariant ServiceDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

// A statement failed outside a transaction last time: the connection may be gone (a
// restarted database server), and is opened again if so.
void ServiceDatabase::reopenIfSuspect()
{
    if (m_suspect && m_depth == 0) {
        m_suspect = false;
        (void)reachable();
    }
}

bool ServiceDatabase::transaction()
{
    reopenIfSuspect(); // a BEGIN on a connection the server dropped would fail as well
    if (m_depth++ > 0)
        return true;
    m_rollbackOnly = false;
    const bool begun = isPostgres() ? m_db.transaction() : execute(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begun) {
        m_depth = 0;
        if (isPostgres())
            failed(m_db.lastError(), false);
    }
    return begun;
}

bool ServiceDatabase::commit()
{
    if (m_depth == 0)
        return false;
    if (m_depth > 1) {
        --m_depth;
        return true;
    }
    if (m_rollbackOnly) {
        m_depth = 0;
        if (!m_db.rollback() && isPostgres())
            failed(m_db.lastError(), false);
        return false;
    }
    // Still counted as open while it commits: a COMMIT that fails (SQLite busy) leaves the
    // transaction open, and the failure rolls it back.
    const bool done = isPostgres() ? m_db.commit() : execute(QStringLiteral("COMMIT"));
    if (!done && isPostgres())
        failed(m_db.lastError(), true);
    m_depth = 0;
    return done;
}

bool ServiceDatabase::rollback()
{
    if (m_depth == 0)
        return false;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return true;
    }
    const bool done = isPostgres() ? m_db.rollback() : execute(QStringLiteral("ROLLBACK"));
    if (!done && isPostgres())
        failed(m_db.lastError(), false);
    return done;
}

bool ServiceDatabase::reachable()
{
    auto answers = [this] {
        // A statement that reads a table: "SELECT 1" would not notice an SQLite file gone bad.
        QSqlQuery probe(m_db);
        return probe.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && probe.next();
    };
    if (m_depth == 0 && answers())
        return true;
    if (m_depth > 0)
        return false;
    m_kept.clear();
    m_db.close();
    return connect().isEmpty() && answers();
}

QString ServiceDatabase::skipLocked() const
{
    return isPostgres() ? QStringLiteral("FOR UPDATE SKIP LOCKED") : QString();
}

QString ServiceDatabase::like() const
{
    return isPostgres() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}
