/*
 * Keeps each remembered user's password and token as one compact JSON object in the credential
 * store, named by the remembered username. save and erase report only through their callbacks.
 * Both forms of load parse the entry back through takeEntry, one by callback and one by waiting. A
 * failed save leads to lost, which clears the row's autologin and may show the run's one message.
 */
#include "UserSecrets.h"

#include "DBHelper.h"
#include "TempData.h"
#include "UserTable.h"
#include "service/UserFeedback.h"
#include "store/CredentialStore.h"

#include <QCoreApplication>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecrets, "ovenda.secrets")

namespace {
const QString PasswordKey = QStringLiteral("password");
const QString TokenKey = QStringLiteral("token");
} // namespace

namespace {
// The entry's text as the store gave it, read into `user`; false when it holds no password.
bool takeEntry(UserModel &user, const QString &text)
{
    // Text that is not valid JSON, or not an object, yields an empty object, so the password check
    // below fails.
    const QJsonObject entry = QJsonDocument::fromJson(text.toUtf8()).object();
    if (!entry.value(PasswordKey).isString())
        return false;
    user.password = entry.value(PasswordKey).toString();
    // A missing token becomes an empty string; only the password decides success.
    user.token = entry.value(TokenKey).toString();
    return true;
}
} // namespace

void UserSecrets::save(const QString &rememberedAs, const UserModel &user)
{
    const QJsonObject entry{{PasswordKey, user.password}, {TokenKey, user.token}};
    CredentialStore::shared().write(rememberedAs,
                                    QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)),
                                    [rememberedAs](const CredentialStore::Result &result) {
                                        if (result.ok)
                                            return;
                                        qCWarning(lcSecrets).noquote()
                                            << "the password of" << rememberedAs
                                            << "is not kept, so it will not be logged in at start-up:" << result.error;
                                        // A stored row without a readable password could not log
                                        // in at the next start, so its autologin is cleared and
                                        // the user is told.
                                        lost(rememberedAs, NotSaved);
                                    });
}

void UserSecrets::load(const UserModel &user, Loaded loaded)
{
    CredentialStore::shared().read(user.username, [user, loaded](const CredentialStore::Result &result) {
        // The copy leaves the captured user as it was; only the callback's argument gains the
        // secrets.
        UserModel filled = user;
        if (!result.ok)
            loaded(std::nullopt, result.error);
        else if (!takeEntry(filled, result.secret))
            loaded(std::nullopt, QStringLiteral("the stored entry holds no password"));
        else
            loaded(filled, {});
    });
}

bool UserSecrets::load(UserModel &user, QString *why)
{
    // This call waits for the store's answer. On failure `why` is written without a null check, so
    // callers must pass one.
    const auto result = CredentialStore::shared().readAndWait(user.username);
    if (!result.ok) {
        *why = result.error;
        return false;
    }
    if (!takeEntry(user, result.secret)) {
        *why = QStringLiteral("the stored entry holds no password");
        return false;
    }
    return true;
}

void UserSecrets::erase(const QString &rememberedAs)
{
    CredentialStore::shared().remove(rememberedAs, [rememberedAs](const CredentialStore::Result &result) {
        if (!result.ok)
            qCWarning(lcSecrets).noquote()
                << "could not remove the stored password of" << rememberedAs << ":" << result.error;
    });
}

void UserSecrets::lost(const QString &rememberedAs, const char *message)
{
    // Only that user's row: another user remembered since keeps its own.
    DBHelper db;
    // Sets autologin to 0 only where username matches; the row and its other columns stay.
    UserTable(db).logout(rememberedAs);
    db.close();
    // With a null message, firstKeyringTrouble is not called, so the run's one message stays free
    // for a later failure.
    if (message && TempData::firstKeyringTrouble())
        UserFeedback::current().toast(QCoreApplication::translate("UserSecrets", message));
}
