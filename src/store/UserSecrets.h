#pragma once

#include "UserModel.h"

#include <QString>

// A user's password and token, kept together as one entry of the shared credential store
// under the name the user is remembered by.
class UserSecrets
{
public:
    // On failure `why` says what the store answered.
    static bool save(const QString &rememberedAs, const UserModel &user, QString *why);
    // Fills password and token of `user` from the entry under its user name.
    static bool load(UserModel &user, QString *why);
    static void erase(const QString &rememberedAs);
};
