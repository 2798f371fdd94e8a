#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>

class QSqlQuery;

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

    void inittables();
    [[nodiscard]] bool istableexits(const QString &tableName);

    void close();

private:
    friend class DBTable;
    using Rows = QList<QSqlRecord>;

    bool run(QSqlQuery &query, const QString &statement, const QVariantList &values);
    bool exec(const QString &statement, const QVariantList &values = {});
    Rows select(const QString &statement, const QVariantList &values = {});
    // Runs the statements as one: all of them are kept, or none when one fails.
    bool inTransaction(const std::function<bool()> &statements);

    QString m_connectionName;
    QSqlDatabase m_db;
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
