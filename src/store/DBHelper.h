#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <span>

class QSqlQuery;

// One step of a table's layout: a statement that takes the table to `version` of the
// database. Each table class lists its own steps; a later release appends steps with higher
// versions and never changes an earlier one.
struct SchemaStep
{
    int version;
    const char *statement;
};

// The client's SQLite database "zbkbox.db": the connection and its tables. What each table
// holds is read and written through its own class (UserTable, MessageTable, PlayedH5Games,
// SearchTexts, ReminderTable, StoredReplies, DownloadTable), which takes an open DBHelper.
// Open one for an action and let it go; several may be open at once, each on its own
// connection. Every value is bound as a parameter. A statement that fails is logged and
// otherwise ignored: queries then return no rows, so an unreadable file or a missing table
// reads as "nothing stored" and the file itself is left as it was.
class DBHelper
{
public:
    DBHelper(); // the default file, created with its directory when missing
    explicit DBHelper(const QString &path);
    ~DBHelper();
    DBHelper(const DBHelper &) = delete;
    DBHelper &operator=(const DBHelper &) = delete;

    [[nodiscard]] static QString defaultPath();

    // The version of the layout this build writes (`PRAGMA user_version`); a file of the
    // first release, which kept none, reads as 0.
    [[nodiscard]] static int latestVersion();
    // The file's version; -1 when it cannot be read.
    [[nodiscard]] int schemaVersion();
    // Brings the tables up to latestVersion(), each version's steps in one transaction, so a
    // step that fails leaves the file at the version before. False when the file is newer
    // than this build, unreadable, or a step failed; nothing is touched then.
    bool inittables();
    [[nodiscard]] bool istableexits(const QString &tableName);

    // What start-up found in the database file.
    struct Opening
    {
        enum Kind {
            Ready, // at latestVersion(), upgraded if it was older
            KeptAsideNewer, // written by a newer build: renamed, a fresh file in its place
            KeptAsideDamaged, // not a database, or damaged: renamed, a fresh file in its place
            Unusable, // cannot be opened or written at all; left as it is
        };
        Kind kind = Ready;
        QString keptAs; // where the file that could not be used now is
    };
    // Start-up's one look at the file: the upgrade, or the file kept aside (never deleted) and
    // a fresh one made, so that the app starts either way. No other connection may be open.
    [[nodiscard]] static Opening prepare(const QString &path = defaultPath());

    void close();

private:
    friend class DBTable;
    using Rows = QList<QSqlRecord>;

    bool run(QSqlQuery &query, const QString &statement, const QVariantList &values);
    // The last failure said the file is no database or is damaged (not that it is missing or
    // locked away).
    [[nodiscard]] bool lastFailureIsDamage() const { return m_damageSeen; }
    // SQLite's own check of the file's structure passes.
    [[nodiscard]] bool passesQuickCheck();
    bool exec(const QString &statement, const QVariantList &values = {});
    Rows select(const QString &statement, const QVariantList &values = {});
    // Runs the statements as one: all of them are kept, or none when one fails.
    bool inTransaction(const std::function<bool()> &statements);

    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_damageSeen = false;
};

// What the table classes share: the statements of an open DBHelper, each table reading its
// own columns so that no caller names one.
class DBTable
{
public:
    // The table of an open database; it must outlive the table object.
    explicit DBTable(DBHelper &database)
        : m_database(database)
    {
    }

protected:
    using Rows = DBHelper::Rows;

    bool exec(const QString &statement, const QVariantList &values = {}) { return m_database.exec(statement, values); }
    Rows select(const QString &statement, const QVariantList &values = {})
    {
        return m_database.select(statement, values);
    }
    bool inTransaction(const std::function<bool()> &statements) { return m_database.inTransaction(statements); }

private:
    DBHelper &m_database;
};
