/*
 * Runs one statement on a SQLite file over a connection named "raw" and flattens each result row
 * into one text.
 */
#include "RawRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList rawRows(const QString &path, const QString &sql)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(sql, db);
            while (query.next()) {
                QStringList columns;
                for (int i = 0; i < query.record().count(); ++i)
                    columns.append(query.value(i).toString());
                rows.append(columns.join(u'|'));
            }
        }
    }
    // Removed only after the scope has destroyed the database and query handles, which Qt requires
    // before it drops a connection.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return rows;
}
