// user list|lock|unlock|reset-password: what an operator may do to an account, through the
// accounts' own store.
#include "AdminCommand.h"
#include "AdminErrors.h"
#include "AuditTrail.h"
#include "accounts/AccountStore.h"
#include "database/ServiceDatabase.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
AccountStore::User userNamed(AdminContext &context, const QString &username)
{
    const std::optional<AccountStore::User> user = AccountStore(context.db).find(username);
    if (!user)
        throw BadInput{QStringLiteral("there is no user %1").arg(username)};
    return *user;
}

void listUsers(AdminContext &context, const QString &containing)
{
    QSqlQuery rows = context.db.run(QStringLiteral("SELECT uid, username, mob, locked, created_at FROM users"
                                                   " WHERE (? = '' OR username %1 ?) ORDER BY uid")
                                        .arg(context.db.like()),
                                    {containing, QLatin1Char('%') + containing + QLatin1Char('%')});
    context.out << "uid\tname\tphone\tstate\tsince\n";
    while (rows.next())
        context.out << rows.value(0).toString() << '\t' << rows.value(1).toString() << '\t'
                    << (rows.value(2).toString().isEmpty() ? QStringLiteral("-") : rows.value(2).toString()) << '\t'
                    << (rows.value(3).toInt() != 0 ? "locked" : "active") << '\t'
                    << QDateTime::fromSecsSinceEpoch(rows.value(4).toLongLong(), Qt::UTC).toString(Qt::ISODate) << '\n';
    context.out.flush();
}

void setLocked(AdminContext &context, const QString &username, bool locked)
{
    const AccountStore::User user = userNamed(context, username);
    inOneTransaction(context.db, QStringLiteral("change user %1").arg(username), [&] {
        if (!AccountStore(context.db).setLocked(user, locked))
            throw WorkFailed{QStringLiteral("cannot change user %1").arg(username)};
        context.audit.record(QStringLiteral("%1 user %2")
                                 .arg(locked ? QStringLiteral("lock") : QStringLiteral("unlock"), user.username));
    });
    context.out << (locked ? "locked " : "unlocked ") << user.username << (locked ? "; their sessions are ended" : "")
                << Qt::endl;
}

void resetPassword(AdminContext &context, const QString &username)
{
    const AccountStore::User user = userNamed(context, username);
    // 64 random bits, typed once by the user; only its digest is kept.
    const QString password = Secrets::newToken().left(16);
    const Secrets::StoredPassword kept = Secrets::protect(password); // slow: outside the transaction
    inOneTransaction(context.db, QStringLiteral("change the password of %1").arg(username), [&] {
        if (!AccountStore(context.db).setPassword(user, kept))
            throw WorkFailed{QStringLiteral("cannot change the password of %1").arg(username)};
        context.audit.record(QStringLiteral("reset the password of user %1").arg(user.username));
    });
    context.out << password << Qt::endl;
}
} // namespace

QList<AdminCommand> userCommands()
{
    using Parser = QCommandLineParser;
    return {
        {QStringLiteral("user list"),
         QStringLiteral("[TEXT]"),
         QStringLiteral("Lists the users, or those whose name contains TEXT."),
         {},
         0,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             listUsers(context, arguments.value(0));
         }},
        {QStringLiteral("user lock"),
         QStringLiteral("NAME"),
         QStringLiteral("Locks a user out: their sessions end and no login works until unlocked."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             setLocked(context, arguments.at(0), true);
         }},
        {QStringLiteral("user unlock"),
         QStringLiteral("NAME"),
         QStringLiteral("Lets a locked user log in again."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             setLocked(context, arguments.at(0), false);
         }},
        {QStringLiteral("user reset-password"),
         QStringLiteral("NAME"),
         QStringLiteral(
             "Gives a user a new password, printed once here and kept nowhere in clear; their sessions end."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             resetPassword(context, arguments.at(0));
         }},
    };
}
