#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The service's one SQLite connection. Every statement goes through run() with bound
// values; nothing is ever formatted into SQL text.
class ServiceDatabase
{
public:
    ServiceDatabase();
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase &) = delete;
    ServiceDatabase &operator=(const ServiceDatabase &) = delete;

    // Opens (creating) the file and its tables; an error text on failure.
    [[nodiscard]] QString open(const QString &path);
    [[nodiscard]] bool isEmpty(); // no catalogue seeded yet

    // Prepares, binds and executes; `ok` (when given) tells whether it worked. Failures are logged.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}, bool *ok = nullptr);
    // The first column of the first row, or an invalid QVariant.
    [[nodiscard]] QVariant scalar(const QString &sql, const QVariantList &values = {});

    bool transaction() { return m_db.transaction(); }
    bool commit() { return m_db.commit(); }
    bool rollback() { return m_db.rollback(); }

private:
    QString m_connection;
    QSqlDatabase m_db;
};
