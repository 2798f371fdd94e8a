#pragma once

#include "store/DBHelper.h"

#include <QSqlRecord>
#include <QStringList>

// username|mob|tgid|token|uid|autologin|password of each row of table user.
inline QStringList userRows()
{
    QStringList rows;
    DBHelper db;
    for (const QSqlRecord &row : db.getUser()) {
        QStringList columns;
        for (const char *name : {"username", "mob", "tgid", "token", "uid", "autologin", "password"})
            columns.append(row.value(name).toString());
        rows.append(columns.join(u'|'));
    }
    db.close();
    return rows;
}
