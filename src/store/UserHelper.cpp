#include "UserHelper.h"

#include "DBHelper.h"
#include "TempData.h"
#include "UserSecrets.h"
#include "UserTable.h"
#include "service/ServerController.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "ovenda.session")

namespace {
void remember(const QString &rememberAs, const UserModel &user)
{
    DBHelper db;
    db.inittables(); // in case the file went away since start-up
    UserTable users(db);
    const QList<UserModel> previous = users.getUser();
    const bool stored = users.loginWithUsername(rememberAs, user);
    db.close();
    // Secrets without their row would never be read or removed again.
    if (!stored) {
        qCWarning(lcSession).noquote() << "the login of" << rememberAs
                                       << "is not remembered: the database cannot be written";
        return;
    }
    // A new user replaces the previous one, whose secrets go with it.
    for (const UserModel &previousUser : previous) {
        if (previousUser.username != rememberAs)
            UserSecrets::erase(previousUser.username);
    }
    UserSecrets::save(rememberAs, user);
}
} // namespace

UserHelper::Restore UserHelper::restoreSession()
{
    return beginRestore().finish();
}

UserHelper::PendingRestore UserHelper::beginRestore()
{
    DBHelper db;
    db.inittables();
    const std::optional<UserModel> remembered = UserTable(db).remembered();
    db.close();

    PendingRestore pending;
    TempData::setuserdata(std::nullopt);
    if (!remembered)
        return pending;
    pending.m_outcome = Restore::LoggedOut;
    if (remembered->autologin != 1)
        return pending;

    UserModel user = *remembered;
    QString why;
    if (!UserSecrets::load(user, &why)) {
        qCWarning(lcSession).noquote() << "not logging" << user.username
                                       << "in again: the credential store gave no password:" << why;
        pending.m_outcome = Restore::SecretsMissing;
        return pending;
    }
    TempData::setuserdata(user);
    pending.m_username = user.username;
    pending.m_login = ServerController::beginSynchronousLogin(user.username, user.password);
    return pending;
}

UserHelper::Restore UserHelper::PendingRestore::finish()
{
    if (!m_login)
        return m_outcome;
    const auto reply = m_login->wait();
    m_login.reset();
    // The reply belongs to the user it was sent for; a session changed meanwhile keeps its own.
    const auto session = TempData::getuserdata();
    if (!session || session->username != m_username)
        return Restore::KeptStoredSession;
    return takeLoginReply(*session, reply) ? Restore::LoggedInAgain : Restore::KeptStoredSession;
}

bool UserHelper::reLogin()
{
    const auto session = TempData::getuserdata();
    if (!session)
        return false;
    return takeLoginReply(*session, ServerController::synchronousLogin(session->username, session->password));
}

bool UserHelper::takeLoginReply(const UserModel &session, const std::optional<QJsonObject> &reply)
{
    if (!reply || reply->value(QStringLiteral("state")).toString() != QLatin1String("ok"))
        return false;
    // "ok" without a user object would replace the session with an empty one.
    const QJsonValue data = reply->value(QStringLiteral("data"));
    if (!data.isObject()) {
        qCWarning(lcSession) << "re-login reply holds no user; keeping the stored session";
        return false;
    }
    startSession(session.username, data.toObject(), session.password);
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
        UserTable(db).logout(user->username);
        db.close();
        UserSecrets::erase(user->username);
    }
    TempData::setuserdata(std::nullopt);
}

QString UserHelper::rememberedUsername()
{
    DBHelper db;
    const std::optional<UserModel> remembered = UserTable(db).remembered();
    db.close();
    return remembered ? remembered->username : QString();
}
