#pragma once

#include "UserModel.h"

#include <QObject>
#include <optional>

// The session of the running app: the logged-in user, or none when logged out. Held in
// memory only, by the application context.
class TempData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY userChanged)
    Q_PROPERTY(QString username READ username NOTIFY userChanged)

public:
    TempData() = default;
    [[nodiscard]] static TempData *sharedview();

    [[nodiscard]] static std::optional<UserModel> getuserdata();
    static void setuserdata(std::optional<UserModel> user); // none logs out

    // Changes when another user's session begins or the session ends, not when the same
    // user's record is updated: a reply to an account action compares it with the number
    // its request left under, so the answer for a session that is over changes nothing.
    [[nodiscard]] static quint64 sessionNumber();

    // True the first time in a run: a keyring that keeps nothing is told once, not at every
    // login.
    [[nodiscard]] static bool firstKeyringTrouble();

    [[nodiscard]] bool loggedIn() const { return m_model.has_value(); }
    [[nodiscard]] QString username() const { return m_model ? m_model->username : QString(); }

Q_SIGNALS:
    void userChanged();

private:
    std::optional<UserModel> m_model;
    quint64 m_sessionNumber = 0;
    bool m_keyringTroubleTold = false;
};
