#pragma once

#include "UserModel.h"
#include "service/ServerController.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

// The session's life: restoring the remembered user at start-up with its re-login, and
// starting and ending a session after the account screens' login and logout.
// The remembered user's row holds no secret; its password and token sit in the
// credential store (see UserSecrets).
class UserHelper
{
public:
    enum class Restore {
        NothingRemembered, // no row, or the database could not be read
        LoggedOut, // the row's autologin is not 1
        WaitingForSecrets, // the credential store has not answered yet: the restore ends by itself
        SecretsMissing, // no password could be read back: told, the row no longer logs in, nobody logged in
        Overtaken, // another session began before the secrets came: it stays
        KeptStoredSession, // re-login refused or failed: the stored token stays in use
        LoggedInAgain, // re-login succeeded: session and row updated from the reply
    };

    // Start-up for programs without a window: restores the remembered user and logs it in
    // again, waiting for the credential store and the re-login (blocking). The database must
    // have been prepared (DBHelper::prepare).
    static Restore restoreSession();

    // The same in two halves: begin() reads the remembered user and asks the credential store
    // for its secrets; once they come, the re-login is sent. finish() waits for that re-login,
    // not for a credential store that has not answered (a locked keyring waits for its user):
    // then it says WaitingForSecrets, and the user is logged in (and told what went wrong)
    // when the store answers, with the window already shown.
    class PendingRestore
    {
    public:
        [[nodiscard]] Restore finish();

    private:
        friend class UserHelper;
        struct State;
        std::shared_ptr<State> m_state;
    };
    [[nodiscard]] static PendingRestore beginRestore();

    // Tells the user what a restore's outcome means for them: a keyring that gave nothing
    // (once a run), a re-login that did not succeed. The rest says nothing.
    static void tell(Restore outcome);

    // Logs the session user in again with its name and password; true when the service
    // accepted it and the session now holds the reply's user.
    static bool reLogin();

    // After a successful login, registration or password change: the user of the reply's
    // `data` with autologin 1 and the password used becomes the session user and is
    // remembered under `rememberAs`.
    static UserModel startSession(const QString &rememberAs, const QJsonObject &data, const QString &password);

    // Logout: the session ends, the row stays with autologin 0, the secrets are removed.
    static void endSession();

    // The remembered user's name for the login screen, or empty.
    [[nodiscard]] static QString rememberedUsername();

private:
    // `session`'s re-login answered: true when the session now holds the reply's user.
    static bool takeLoginReply(const UserModel &session, const std::optional<QJsonObject> &reply);
};
