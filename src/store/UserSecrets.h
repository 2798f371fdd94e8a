#pragma once

#include "UserModel.h"

#include <QString>
#include <functional>
#include <optional>

// A user's password and token, kept together as one entry of the shared credential store
// under the name the user is remembered by. Nothing waits for the store except load() with
// `why`, for tests and tools. When the store cannot keep or give back an entry, the
// remembered row stops logging in at start-up (no automatic login without a secret) and the
// user is told, once a run.
class UserSecrets
{
public:
    static void save(const QString &rememberedAs, const UserModel &user);
    // `user` with password and token from its entry, or none with the store's reason; answered
    // at once or when the store answers.
    using Loaded = std::function<void(std::optional<UserModel> user, const QString &why)>;
    static void load(const UserModel &user, Loaded loaded);
    // Waits for the store: fills password and token of `user`; on failure `why` says why.
    static bool load(UserModel &user, QString *why);
    static void erase(const QString &rememberedAs);

    // What follows a store that could not keep or give back `rememberedAs`'s entry: its row
    // no longer logs in at start-up, and the user hears `message` (when given) if it is the
    // run's first.
    static void lost(const QString &rememberedAs, const char *message);
    static constexpr const char *NotSaved = QT_TRANSLATE_NOOP("UserSecrets", "无法保存登录信息，下次需要重新登录");
    static constexpr const char *NotRead = QT_TRANSLATE_NOOP("UserSecrets", "无法读取登录信息，请重新登录");
};
