#pragma once

#include "RawRows.h"
#include "store/DBHelper.h"

#include <QStringList>

// username|mob|tgid|token|uid|autologin|password of each row of table user, read from the
// file itself: the client's classes never read the secret columns.
inline QStringList userRows()
{
    return rawRows(DBHelper::defaultPath(),
                   QStringLiteral("select username,mob,tgid,token,uid,autologin,password from user"));
}
