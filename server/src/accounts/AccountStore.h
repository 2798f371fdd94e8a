#pragma once

#include "Secrets.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

class ServiceDatabase;
class ServiceRequest;

// The accounts: users with salted password digests, their bound phones and their
// session tokens (kept only as digests), which end after the session lifetime.
class AccountStore
{
public:
    struct User
    {
        qint64 uid = 0;
        QString username;
        QString mob;
        QString tgid;
    };

    static constexpr qint64 DefaultSessionSeconds = 30 * 24 * 3600;
    // Sessions one user keeps at once; a login beyond them ends the oldest.
    static constexpr int MaxSessionsPerUser = 10;

    explicit AccountStore(ServiceDatabase &db, qint64 sessionSeconds = DefaultSessionSeconds);

    [[nodiscard]] std::optional<User> find(const QString &username);
    [[nodiscard]] std::optional<User> findByMobile(const QString &mobile);
    // Whether a user's name looks the same as this one (has the same key).
    [[nodiscard]] bool nameTaken(const QString &username);
    // Gives the users of an earlier layout the key of their name. Those whose key an earlier
    // user already holds keep their name and none: their names are handed back, each with
    // the name it collides with, for the operator to hear of.
    QStringList keyEarlierNames(bool *ok);
    // The new user, or no value when the database refused (a taken name included).
    std::optional<User> create(const QString &username, const Secrets::StoredPassword &password, const QString &tgid,
                               const QString &mobile = {});
    // What is kept of the user's password; no value when it cannot be read.
    [[nodiscard]] std::optional<Secrets::StoredPassword> storedPassword(const User &user);
    // Replaces the password and ends every session of the user.
    bool setPassword(const User &user, const Secrets::StoredPassword &password);
    bool setMobile(const User &user, const QString &mobile);
    // Locks the user out, ending every session, or lets them log in again.
    bool setLocked(const User &user, bool locked);
    [[nodiscard]] bool isLocked(const User &user);

    // A new session token for the user; empty when it could not be stored.
    QString openSession(const User &user);
    // The user the token belongs to, if it is one of that user's sessions.
    [[nodiscard]] std::optional<User> authenticate(const QString &username, const QString &token);
    // The user a request's `username` and `token` sign in, or no value with the message
    // for the user in `refusal`.
    [[nodiscard]] std::optional<User> signedIn(const ServiceRequest &request, QString *refusal);

    // The user object of a login or registration reply.
    [[nodiscard]] static QJsonObject userJson(const User &user, const QString &token);

private:
    std::optional<User> findBy(const QString &column, const QString &value);
    ServiceDatabase &m_db;
    qint64 m_sessionSeconds;
};
