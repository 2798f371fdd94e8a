#include "UserSecrets.h"

#include "store/CredentialStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecrets, "ovenda.secrets")

namespace {
const QString PasswordKey = QStringLiteral("password");
const QString TokenKey = QStringLiteral("token");
} // namespace

void UserSecrets::save(const QString &rememberedAs, const UserModel &user)
{
    const QJsonObject entry{{PasswordKey, user.password}, {TokenKey, user.token}};
    CredentialStore::shared().write(
        rememberedAs, QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)),
        [rememberedAs](const CredentialStore::Result &result) {
            if (!result.ok)
                qCWarning(lcSecrets).noquote()
                    << "the password of" << rememberedAs
                    << "is not kept, so it will not be logged in at start-up:" << result.error;
        });
}

bool UserSecrets::load(UserModel &user, QString *why)
{
    const auto result = CredentialStore::shared().readAndWait(user.username);
    if (!result.ok) {
        *why = result.error;
        return false;
    }
    const QJsonObject entry = QJsonDocument::fromJson(result.secret.toUtf8()).object();
    if (!entry.value(PasswordKey).isString()) {
        *why = QStringLiteral("the stored entry holds no password");
        return false;
    }
    user.password = entry.value(PasswordKey).toString();
    user.token = entry.value(TokenKey).toString();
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
