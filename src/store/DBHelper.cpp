#include "DBHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

Q_LOGGING_CATEGORY(lcDatabase, "ovenda.database")

namespace {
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
    // Tables of this build's own: the texts searched, and the server openings to remind of.
    {"searchhistory", "create table searchhistory(mid integer primary key autoincrement,text varchar(50) unique)"},
    {"openreminder", "create table openreminder(rkey varchar(100) primary key,gamename varchar(50),"
                     "serverid varchar(20),time integer)"},
};

// How many search texts are kept.
constexpr int SearchTextsKept = 10;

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

bool DBHelper::loginWithUsername(const QString &username, const UserModel &user)
{
    // Password and token live in the credential store; their columns stay empty so the
    // file never holds a secret and keeps its layout.
    const QString noSecret = QLatin1String("");
    const Rows existing = select(QStringLiteral("select * from user where username=?"), {username});
    if (!existing.isEmpty()) {
        return exec(QStringLiteral("update user set mob=?,autologin=? ,tgid=?,uid=?,token=?,password=? "
                                   "where username=?;"),
                    {user.mob, user.autologin, user.tgid, user.uid, noSecret, noSecret, username});
    }
    // One transaction, so a failed insert does not forget the previous user.
    if (!m_db.transaction())
        return false;
    const bool stored = exec(QStringLiteral("delete from user"))
                        && exec(QStringLiteral("insert into user(username,mob,autologin,tgid,uid,token,password) "
                                               "values(?,?,?,?,?,?,?);"),
                                {username, user.mob, user.autologin, user.tgid, user.uid, noSecret, noSecret});
    if (stored)
        return m_db.commit();
    m_db.rollback();
    return false;
}

void DBHelper::logout(const QString &username)
{
    exec(QStringLiteral("update user set autologin=0 where username=?"), {username});
}

DBHelper::Rows DBHelper::getUser()
{
    return select(QStringLiteral("select * from user"));
}

int DBHelper::getmsgmaxid()
{
    const Rows rows = select(QStringLiteral("select max(mid) from msg"));
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

void DBHelper::addmsgWithMid(const QString &title, const QString &content, int date)
{
    exec(QStringLiteral("insert into msg(title,content,date,read,isDelete,isExtend) values(?,?,?,0,0,0)"),
         {title, content, date});
}

DBHelper::Rows DBHelper::getallmsg()
{
    return select(QStringLiteral("select * from msg order by date desc"));
}

DBHelper::Rows DBHelper::getOneMsg(int mid)
{
    return select(QStringLiteral("select * from msg where mid=?"), {mid});
}

void DBHelper::changeRead(int mid)
{
    exec(QStringLiteral("update msg set read=1 where mid=?"), {mid});
}

void DBHelper::changeAllRead()
{
    exec(QStringLiteral("update msg set read=1"));
}

void DBHelper::changeIsDelete(int mid)
{
    exec(QStringLiteral("update msg set isDelete=1 where mid=?"), {mid});
}

void DBHelper::changeIsExtend(int mid)
{
    exec(QStringLiteral("update msg set isExtend=1 where mid=?"), {mid});
}

void DBHelper::insertH5Game(const QString &title, const QString &url, const QString &gameicon)
{
    exec(QStringLiteral("insert into h5game(title,url,gameicon) values(?,?,?)"), {title, url, gameicon});
}

void DBHelper::insertH5GameOnce(const QString &title, const QString &url, const QString &gameicon)
{
    const Rows played = getH5Game();
    const bool listed = std::any_of(played.cbegin(), played.cend(), [&](const QSqlRecord &row) {
        return row.value(QStringLiteral("title")).toString() == title;
    });
    if (!listed)
        insertH5Game(title, url, gameicon);
}

DBHelper::Rows DBHelper::getH5Game()
{
    return select(QStringLiteral("select * from h5game"));
}

void DBHelper::clearH5Game()
{
    exec(QStringLiteral("delete from h5game"));
}

void DBHelper::addSearchText(const QString &text)
{
    // The newest search moves to the front; the oldest beyond the kept number go.
    if (!m_db.transaction())
        return;
    const bool stored = exec(QStringLiteral("delete from searchhistory where text=?"), {text})
                        && exec(QStringLiteral("insert into searchhistory(text) values(?)"), {text})
                        && exec(QStringLiteral("delete from searchhistory where mid not in "
                                               "(select mid from searchhistory order by mid desc limit ?)"),
                                {SearchTextsKept});
    if (stored)
        m_db.commit();
    else
        m_db.rollback();
}

QStringList DBHelper::getSearchTexts()
{
    QStringList texts;
    const Rows rows
        = select(QStringLiteral("select text from searchhistory order by mid desc limit ?"), {SearchTextsKept});
    for (const QSqlRecord &row : rows)
        texts.append(row.value(0).toString());
    return texts;
}

void DBHelper::clearSearchTexts()
{
    exec(QStringLiteral("delete from searchhistory"));
}

void DBHelper::addReminder(const QString &key, const QString &gamename, const QString &serverid, qint64 time)
{
    exec(QStringLiteral("insert or replace into openreminder(rkey,gamename,serverid,time) values(?,?,?,?)"),
         {key, gamename, serverid, time});
}

void DBHelper::removeReminder(const QString &key)
{
    exec(QStringLiteral("delete from openreminder where rkey=?"), {key});
}

DBHelper::Rows DBHelper::getReminders()
{
    return select(QStringLiteral("select * from openreminder order by time, rkey"));
}

void DBHelper::close()
{
    m_db.close();
}
