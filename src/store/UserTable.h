#pragma once

#include "DBHelper.h"
#include "UserModel.h"

#include <QList>
#include <optional>

// Table user: the last user who logged in, remembered for the next start. Password and
// token live in the credential store; their columns stay empty and are never read.
class UserTable : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    // The table keeps one row: the same user is updated in place, another replaces it.
    // Returns whether the row is now stored.
    bool loginWithUsername(const QString &username, const UserModel &user);
    void logout(const QString &username);
    // Every row (one in practice) with username, mob, tgid, uid and autologin.
    [[nodiscard]] QList<UserModel> getUser();
    // The first row, if any.
    [[nodiscard]] std::optional<UserModel> remembered();
};
