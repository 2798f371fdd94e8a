#pragma once

#include "TestEnvironment.h"
#include "UserRows.h"
#include "store/DBHelper.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QFile>
#include <QJsonObject>
#include <memory>

// The user object the service sends back.
inline QJsonObject userReply(const QString &name, const QString &token, const QString &mob = {}, int uid = 7)
{
    return {{"username", name}, {"token", token}, {"mob", mob}, {"uid", uid}, {"tgid", 8999}};
}

// A fresh install just started: no database file before, secrets kept in memory, nobody
// remembered or logged in.
inline void startFreshInstall(TestEnvironment &env)
{
    QFile::remove(DBHelper::defaultPath());
    env.restart({.credentials = std::make_unique<MemoryCredentialStore>()});
    UserHelper::restoreSession();
}
