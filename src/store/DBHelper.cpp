#include "DBHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <atomic>

namespace {
// Of this file alone: programs that link the service's database too have a category of that name.
Q_LOGGING_CATEGORY(lcDatabase, "ovenda.database")

struct TableDefinition
{
    const char *name;
    const char *create;
};

// Written exactly so: other builds of the client read the same file.
constexpr TableDefinition Tables[] = {
    {"user", "create table user(username varchar(20) primary key,mob varchar(10),tgid integer,"
             "token varchar(50),uid integer,autologin integer,password varchar(50))"},
    {"msg", "create table msg(mid integer primary key autoincrement,title varchar(50),content text,"
            "date integer,read integer,isDelete integer,isExtend integer)"},
    {"h5game", "create table h5game(mid integer primary key autoincrement,title varchar(50),"
               "url varchar(50),gameicon varchar(50))"},
    // Tables of this build's own: the texts searched, the server openings to remind of, and
    // the catalogue's last replies, shown while the network is gone.
    {"searchhistory", "create table searchhistory(mid integer primary key autoincrement,text varchar(50) unique)"},
    {"openreminder", "create table openreminder(rkey varchar(100) primary key,gamename varchar(50),"
                     "serverid varchar(20),time integer)"},
    {"storedreply", "create table storedreply(mid integer primary key autoincrement,rkey text unique,body blob,"
                    "storedat integer)"},
    // The app's own downloads, so that one resumes after a restart and a finished one stays known.
    {"download", "create table download(dkey varchar(100) primary key,url text,file text,etag text,"
                 "total integer,done integer)"},
};

QString nextConnectionName()
{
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        qCWarning(lcDatabase) << "cannot open" << path << ":" << m_db.lastError().text();
}

DBHelper::~DBHelper()
{
    close();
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
    if (!ok)
        qCWarning(lcDatabase) << "statement failed:" << statement << ":" << query.lastError().text();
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

void DBHelper::inittables()
{
    for (const TableDefinition &table : Tables) {
        if (!istableexits(QLatin1String(table.name)))
            exec(QLatin1String(table.create));
    }
}

bool DBHelper::istableexits(const QString &tableName)
{
    const Rows rows = select(QStringLiteral("select count(name) as countNum from sqlite_master "
                                            "where type='table' and name=?"),
                             {tableName});
    return !rows.isEmpty() && rows.first().value(QStringLiteral("countNum")).toInt() == 1;
}

bool DBHelper::inTransaction(const std::function<bool()> &statements)
{
    if (!m_db.transaction())
        return false;
    if (statements())
        return m_db.commit();
    m_db.rollback();
    return false;
}

void DBHelper::close()
{
    m_db.close();
}
