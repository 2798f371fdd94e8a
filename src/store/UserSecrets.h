#pragma once

#include "UserModel.h"

#include <QString>

// A user's password and token, kept together as one entry of the shared credential store
// under the name the user is remembered by. Saving and erasing go on in the background and
// log what fails; loading waits, and is for start-up only.
class UserSecrets
{
public:
    static void save(const QString &rememberedAs, const UserModel &user);
    // Fills password and token of `user` from the entry under its user name; on failure
    // `why` says what the store answered.
    static bool load(UserModel &user, QString *why);
    static void erase(const QString &rememberedAs);
};
