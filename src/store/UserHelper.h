#pragma once

#include "UserModel.h"
#include "service/ServerController.h"

#include <QJsonObject>
#include <QString>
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
        SecretsMissing, // no password could be read back: logged, nobody logged in
        KeptStoredSession, // re-login refused or failed: the stored token stays in use
        LoggedInAgain, // re-login succeeded: session and row updated from the reply
    };

    // Start-up: creates missing tables, reads the remembered user and, when it is marked for
    // automatic login, makes it the session user and logs it in again (blocking).
    static Restore restoreSession();

    // The same in two halves: begin() does all but wait for the re-login's reply, which
    // finish() does, so start-up loads its window while the login travels.
    class PendingRestore
    {
    public:
        [[nodiscard]] Restore finish();

    private:
        friend class UserHelper;
        Restore m_outcome = Restore::NothingRemembered; // unless a re-login was sent
        QString m_username; // whom the re-login was sent for
        std::optional<ServerController::PendingRequest> m_login;
    };
    [[nodiscard]] static PendingRestore beginRestore();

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
