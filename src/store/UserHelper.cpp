#include "UserHelper.h"

#include "DBHelper.h"
#include "TempData.h"
#include "UserSecrets.h"
#include "service/ServerController.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "ovenda.session")

namespace {
UserModel userFromRow(const QSqlRecord &row)
{
    UserModel user;
    user.username = row.value(QStringLiteral("username")).toString();
    user.mob = row.value(QStringLiteral("mob")).toString();
    user.tgid = row.value(QStringLiteral("tgid")).toInt();
    user.uid = row.value(QStringLiteral("uid")).toInt();
    user.autologin = 1;
    return user;
}

void remember(const QString &rememberAs, const UserModel &user)
{
    DBHelper db;
    db.inittables(); // in case the file went away since start-up
    const DBHelper::Rows previous = db.getUser();
    const bool stored = db.loginWithUsername(rememberAs, user);
    db.close();
    // Secrets without their row would never be read or removed again.
    if (!stored) {
        qCWarning(lcSession).noquote() << "the login of" << rememberAs
                                       << "is not remembered: the database cannot be written";
        return;
    }
    // A new user replaces the previous one, whose secrets go with it.
    for (const QSqlRecord &row : previous) {
        const QString name = row.value(QStringLiteral("username")).toString();
        if (name != rememberAs)
            UserSecrets::erase(name);
    }
    QString why;
    if (!UserSecrets::save(rememberAs, user, &why))
        qCWarning(lcSession).noquote() << "the password of" << rememberAs
                                       << "is not kept, so it will not be logged in at start-up:" << why;
}
} // namespace

UserHelper::Restore UserHelper::restoreSession()
{
    DBHelper db;
    db.inittables();
    const DBHelper::Rows rows = db.getUser();
    db.close();

    TempData::setuserdata(std::nullopt);
    if (rows.isEmpty())
        return Restore::NothingRemembered;
    if (rows.first().value(QStringLiteral("autologin")).toInt() != 1)
        return Restore::LoggedOut;

    UserModel user = userFromRow(rows.first());
    QString why;
    if (!UserSecrets::load(user, &why)) {
        qCWarning(lcSession).noquote() << "not logging" << user.username
                                       << "in again: the credential store gave no password:" << why;
        return Restore::SecretsMissing;
    }
    TempData::setuserdata(user);
    return reLogin() ? Restore::LoggedInAgain : Restore::KeptStoredSession;
}

bool UserHelper::reLogin()
{
    const auto session = TempData::getuserdata();
    if (!session)
        return false;
    const auto reply = ServerController::synchronousLogin(session->username, session->password);
    if (!reply || reply->value(QStringLiteral("state")).toString() != QLatin1String("ok"))
        return false;
    // "ok" without a user object would replace the session with an empty one.
    const QJsonValue data = reply->value(QStringLiteral("data"));
    if (!data.isObject()) {
        qCWarning(lcSession) << "re-login reply holds no user; keeping the stored session";
        return false;
    }
    startSession(session->username, data.toObject(), session->password);
    return true;
}

UserModel UserHelper::startSession(const QString &rememberAs, const QJsonObject &data, const QString &password)
{
    UserModel user = UserModel::modelWithDict(data);
    user.autologin = 1;
    user.password = password;
    remember(rememberAs, user);
    TempData::setuserdata(user);
    return user;
}

void UserHelper::endSession()
{
    if (const auto user = TempData::getuserdata()) {
        DBHelper db;
        db.logout(user->username);
        db.close();
        UserSecrets::erase(user->username);
    }
    TempData::setuserdata(std::nullopt);
}

QString UserHelper::rememberedUsername()
{
    DBHelper db;
    const DBHelper::Rows rows = db.getUser();
    db.close();
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("username")).toString();
}
