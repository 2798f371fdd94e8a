#include "UserHelper.h"

#include "CredentialStore.h"
#include "DBHelper.h"
#include "TempData.h"
#include "UserSecrets.h"
#include "UserTable.h"
#include "service/ServerController.h"
#include "service/UserFeedback.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "ovenda.session")

namespace {
void remember(const QString &rememberAs, const UserModel &user)
{
    DBHelper db;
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

struct UserHelper::PendingRestore::State
{
    Restore outcome = Restore::NothingRemembered;
    std::optional<ServerController::PendingRequest> login; // the re-login, once sent and until taken
    UserModel user; // whom it was sent for
    bool finished = false; // finish() has returned: what comes later is applied and told here
    std::function<void()> answered; // restoreSession()'s wait for the store
};

UserHelper::Restore UserHelper::restoreSession()
{
    PendingRestore pending = beginRestore();
    const auto &state = pending.m_state;
    if (state->outcome == Restore::WaitingForSecrets) {
        QEventLoop loop;
        state->answered = [&loop] { loop.quit(); };
        QTimer::singleShot(CredentialStore::WaitLimitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        state->answered = nullptr;
    }
    return pending.finish();
}

UserHelper::PendingRestore UserHelper::beginRestore()
{
    DBHelper db;
    const std::optional<UserModel> remembered = UserTable(db).remembered();
    db.close();

    PendingRestore pending;
    pending.m_state = std::make_shared<PendingRestore::State>();
    const std::shared_ptr<PendingRestore::State> state = pending.m_state;
    TempData::setuserdata(std::nullopt);
    if (!remembered)
        return pending;
    state->outcome = Restore::LoggedOut;
    if (remembered->autologin != 1)
        return pending;

    state->outcome = Restore::WaitingForSecrets;
    state->user = *remembered;
    // A keyring may answer at once or only after its user unlocked it; a session begun
    // meanwhile (a login on the tabs already shown) is not replaced by the remembered user.
    const quint64 session = TempData::sessionNumber();
    UserSecrets::load(*remembered, [state, session](std::optional<UserModel> user, const QString &why) {
        const auto told = qScopeGuard([state] {
            if (state->answered)
                state->answered();
        });
        if (TempData::sessionNumber() != session) {
            state->outcome = Restore::Overtaken;
            return;
        }
        if (!user) {
            qCWarning(lcSession).noquote()
                << "not logging" << state->user.username << "in again: the credential store gave no password:" << why;
            state->outcome = Restore::SecretsMissing;
            // The row no longer logs in; the user hears of it once the window can show it.
            UserSecrets::lost(state->user.username, nullptr);
            if (state->finished)
                tell(Restore::SecretsMissing);
            return;
        }
        state->user = *user;
        TempData::setuserdata(*user);
        if (!state->finished) {
            state->outcome = Restore::KeptStoredSession; // until the re-login's reply says otherwise
            state->login = ServerController::beginSynchronousLogin(user->username, user->password);
            return;
        }
        // The window is up: the re-login goes like any other request.
        ServerController::loginWithUsername(
            user->username, user->password, TempData::sharedview(),
            [restored = *user, session = TempData::sessionNumber()](const QJsonValue &reply) {
                if (TempData::sessionNumber() != session)
                    return;
                tell(takeLoginReply(restored, reply.isObject() ? std::optional(reply.toObject()) : std::nullopt)
                         ? Restore::LoggedInAgain
                         : Restore::KeptStoredSession);
            },
            [](const QString &error) { qCWarning(lcSession) << "the re-login's reply could not be read:" << error; });
    });
    return pending;
}

UserHelper::Restore UserHelper::PendingRestore::finish()
{
    const std::shared_ptr<State> state = m_state;
    state->finished = true;
    if (!state->login)
        return state->outcome;
    const auto reply = state->login->wait();
    state->login.reset();
    // The reply belongs to the user it was sent for; a session changed meanwhile keeps its own.
    const auto session = TempData::getuserdata();
    if (!session || session->username != state->user.username)
        return Restore::KeptStoredSession;
    state->outcome = takeLoginReply(*session, reply) ? Restore::LoggedInAgain : Restore::KeptStoredSession;
    return state->outcome;
}

void UserHelper::tell(Restore outcome)
{
    switch (outcome) {
    case Restore::SecretsMissing:
        if (TempData::firstKeyringTrouble())
            UserFeedback::current().toast(QCoreApplication::translate("UserSecrets", UserSecrets::NotRead));
        break;
    case Restore::KeptStoredSession:
        UserFeedback::current().toast(QCoreApplication::translate("UserHelper", "自动登录未成功，仍使用上次的登录"));
        break;
    case Restore::NothingRemembered:
    case Restore::LoggedOut:
    case Restore::WaitingForSecrets:
    case Restore::Overtaken:
    case Restore::LoggedInAgain:
        break;
    }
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
