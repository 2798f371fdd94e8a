/*
 * Maps accounts and their sessions onto the users and sessions tables through ServiceDatabase.
 * Lookups give User values whose uid is what the writing methods key on. A session token is handed
 * out once by openSession and only its digest is stored, so authenticate digests the presented
 * token and checks that row's owner and expiry. setPassword and setLocked each run in one
 * transaction with the session purge, so a changed password or a lock never stands while the old
 * sessions still work. Names are compared through InputRules::nameKey, stored as name_key.
 */
#include "AccountStore.h"

#include "InputRules.h"
#include "Secrets.h"
#include "database/ServiceDatabase.h"
#include "protocol/ServiceRequest.h"

#include <QDateTime>

AccountStore::AccountStore(ServiceDatabase &db, qint64 sessionSeconds)
    : m_db(db)
    , m_sessionSeconds(sessionSeconds)
{
}

// Columns are read by position in the SELECT order, and only the first row is used; no row gives
// no value.
std::optional<AccountStore::User> AccountStore::findBy(const QString &column, const QString &value)
{
    // `column` is one of two fixed names chosen below, never user input.
    QSqlQuery query
        = m_db.run(QStringLiteral("SELECT uid, username, mob, tgid FROM users WHERE %1 = ?").arg(column), {value});
    if (!query.next())
        return std::nullopt;
    return User{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                query.value(3).toString()};
}

std::optional<AccountStore::User> AccountStore::find(const QString &username)
{
    return findBy(QStringLiteral("username"), username);
}

std::optional<AccountStore::User> AccountStore::findByMobile(const QString &mobile)
{
    // create() stores an empty mob for users without a phone, so searching for an empty mobile
    // would match any of them; it is refused here instead.
    if (mobile.isEmpty())
        return std::nullopt;
    return findBy(QStringLiteral("mob"), mobile);
}

bool AccountStore::nameTaken(const QString &username)
{
    // The raw username is matched as well because rows from the earlier layout may still have a
    // NULL name_key until keyEarlierNames has run.
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM users WHERE name_key = ? OR username = ?"),
                {InputRules::nameKey(username), username})
        .isValid();
}

QStringList AccountStore::keyEarlierNames(bool *ok)
{
    *ok = true;
    QStringList collisions;
    // Rows are collected in full first, so the updates below never run while this result is still
    // being read.
    QSqlQuery unkeyed
        = m_db.run(QStringLiteral("SELECT uid, username FROM users WHERE name_key IS NULL ORDER BY uid"), {}, ok);
    QList<QPair<qint64, QString>> users;
    while (unkeyed.next())
        users.append({unkeyed.value(0).toLongLong(), unkeyed.value(1).toString()});
    // In uid order the earliest user claims a key and a later look-alike finds it held: "Alice"
    // (uid 3) and "alice" (uid 7) give uid 3 the key, and "alice (looks like Alice)" is reported
    // while uid 7 stays unkeyed.
    for (const auto &[uid, username] : std::as_const(users)) {
        const QString key = InputRules::nameKey(username);
        const QVariant holder = m_db.scalar(QStringLiteral("SELECT username FROM users WHERE name_key = ?"), {key});
        if (holder.isValid()) {
            collisions << QStringLiteral("%1 (looks like %2)").arg(username, holder.toString());
            continue;
        }
        bool set = false;
        m_db.run(QStringLiteral("UPDATE users SET name_key = ? WHERE uid = ?"), {key, uid}, &set);
        *ok = *ok && set;
    }
    return collisions;
}

std::optional<AccountStore::User> AccountStore::create(const QString &username, const Secrets::StoredPassword &password,
                                                       const QString &tgid, const QString &mobile)
{
    bool ok = false;
    QSqlQuery query
        = m_db.run(QStringLiteral("INSERT INTO users (username, name_key, salt, hash, mob, tgid, created_at)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING uid"),
                   {username, InputRules::nameKey(username), password.salt, password.digest, mobile, tgid,
                    QDateTime::currentSecsSinceEpoch()},
                   &ok);
    // A refused insert (such as a duplicate name) leaves `ok` false, and an insert that returned
    // no uid also gives no value.
    if (!ok || !query.next())
        return std::nullopt;
    return User{query.value(0).toLongLong(), username, mobile, tgid};
}

std::optional<Secrets::StoredPassword> AccountStore::storedPassword(const User &user)
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT salt, hash FROM users WHERE uid = ?"), {user.uid});
    if (!query.next())
        return std::nullopt;
    return Secrets::StoredPassword{query.value(0).toByteArray(), query.value(1).toByteArray()};
}

bool AccountStore::setPassword(const User &user, const Secrets::StoredPassword &password)
{
    // The password update and the session purge commit together or are both rolled back.
    if (!m_db.transaction())
        return false;
    bool updated = false;
    bool revoked = false;
    m_db.run(QStringLiteral("UPDATE users SET salt = ?, hash = ? WHERE uid = ?"),
             {password.salt, password.digest, user.uid}, &updated);
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE uid = ?"), {user.uid}, &revoked);
    if (updated && revoked)
        return m_db.commit();
    m_db.rollback();
    return false;
}

bool AccountStore::setMobile(const User &user, const QString &mobile)
{
    bool ok = false;
    m_db.run(QStringLiteral("UPDATE users SET mob = ? WHERE uid = ?"), {mobile, user.uid}, &ok);
    return ok;
}

bool AccountStore::setLocked(const User &user, bool locked)
{
    if (!m_db.transaction())
        return false;
    bool updated = false;
    // Unlocking deletes no sessions, so `revoked` starts true; locking needs the delete to succeed
    // before the commit.
    bool revoked = !locked;
    m_db.run(QStringLiteral("UPDATE users SET locked = ? WHERE uid = ?"), {locked ? 1 : 0, user.uid}, &updated);
    if (locked)
        m_db.run(QStringLiteral("DELETE FROM sessions WHERE uid = ?"), {user.uid}, &revoked);
    if (updated && revoked)
        return m_db.commit();
    m_db.rollback();
    return false;
}

bool AccountStore::isLocked(const User &user)
{
    // An unknown uid gives an invalid value whose toInt() is 0, which reads as not locked.
    return m_db.scalar(QStringLiteral("SELECT locked FROM users WHERE uid = ?"), {user.uid}).toInt() != 0;
}

QString AccountStore::openSession(const User &user)
{
    // Only the digest reaches the database; the raw token exists only in the return value.
    const QString token = Secrets::newToken();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    bool ok = false;
    m_db.run(QStringLiteral(
                 "INSERT INTO sessions (token_hash, uid, created_at, expires_at, opened_ms) VALUES (?, ?, ?, ?, ?)"),
             {Secrets::digest(token), user.uid, now, now + m_sessionSeconds, QDateTime::currentMSecsSinceEpoch()}, &ok);
    if (!ok)
        return {};
    // Every login adds a session: ended ones go, and so do the user's oldest beyond a few devices' worth.
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE expires_at <= ?"), {now});
    // opened_ms, in milliseconds, orders logins made within the same second. With
    // MaxSessionsPerUser at 10, an 11th login leaves the ten newest and deletes the oldest.
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE uid = ? AND token_hash NOT IN (SELECT token_hash FROM sessions"
                            " WHERE uid = ? ORDER BY opened_ms DESC LIMIT ?)"),
             {user.uid, user.uid, MaxSessionsPerUser});
    return token;
}

std::optional<AccountStore::User> AccountStore::authenticate(const QString &username, const QString &token)
{
    if (username.isEmpty() || token.isEmpty())
        return std::nullopt;
    const std::optional<User> user = find(username);
    if (!user)
        return std::nullopt;
    const QVariant owner
        = m_db.scalar(QStringLiteral("SELECT uid FROM sessions WHERE token_hash = ? AND expires_at > ?"),
                      {Secrets::digest(token), QDateTime::currentSecsSinceEpoch()});
    // A valid token that belongs to another user is refused, so a token only works together with
    // its own username.
    if (!owner.isValid() || owner.toLongLong() != user->uid)
        return std::nullopt;
    return user;
}

std::optional<AccountStore::User> AccountStore::signedIn(const ServiceRequest &request, QString *refusal)
{
    const QString username = request.text(QStringLiteral("username"));
    const QString token = request.text(QStringLiteral("token"));
    // Missing credentials and rejected ones get different messages: not logged in versus expired.
    if (username.isEmpty() || token.isEmpty()) {
        *refusal = QStringLiteral("您还没有登录，请先登录");
        return std::nullopt;
    }
    std::optional<User> user = authenticate(username, token);
    if (!user)
        *refusal = QStringLiteral("登录已失效，请重新登录");
    return user;
}

QJsonObject AccountStore::userJson(const User &user, const QString &token)
{
    // uid goes out as a string.
    return {{QStringLiteral("uid"), QString::number(user.uid)},
            {QStringLiteral("username"), user.username},
            {QStringLiteral("token"), token},
            {QStringLiteral("mob"), user.mob},
            {QStringLiteral("tgid"), user.tgid}};
}
