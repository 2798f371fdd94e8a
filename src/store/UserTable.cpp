#include "UserTable.h"

namespace {
// Written exactly so: other builds of the client read the same file.
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists user(username varchar(20) primary key,mob varchar(10),tgid integer,"
        "token varchar(50),uid integer,autologin integer,password varchar(50))"},
};
} // namespace

std::span<const SchemaStep> UserTable::schema()
{
    return Schema;
}

bool UserTable::loginWithUsername(const QString &username, const UserModel &user)
{
    // The secret columns are written empty so the file never holds a secret and keeps its layout.
    const QString noSecret = QLatin1String("");
    const Rows existing = select(QStringLiteral("select * from user where username=?"), {username});
    if (!existing.isEmpty()) {
        return exec(QStringLiteral("update user set mob=?,autologin=? ,tgid=?,uid=?,token=?,password=? "
                                   "where username=?;"),
                    {user.mob, user.autologin, user.tgid, user.uid, noSecret, noSecret, username});
    }
    // One transaction, so a failed insert does not forget the previous user.
    return inTransaction([&] {
        return exec(QStringLiteral("delete from user"))
               && exec(QStringLiteral("insert into user(username,mob,autologin,tgid,uid,token,password) "
                                      "values(?,?,?,?,?,?,?);"),
                       {username, user.mob, user.autologin, user.tgid, user.uid, noSecret, noSecret});
    });
}

void UserTable::logout(const QString &username)
{
    exec(QStringLiteral("update user set autologin=0 where username=?"), {username});
}

QList<UserModel> UserTable::getUser()
{
    QList<UserModel> users;
    for (const QSqlRecord &row : select(QStringLiteral("select * from user"))) {
        UserModel user;
        user.username = row.value(QStringLiteral("username")).toString();
        user.mob = row.value(QStringLiteral("mob")).toString();
        user.tgid = row.value(QStringLiteral("tgid")).toInt();
        user.uid = row.value(QStringLiteral("uid")).toInt();
        user.autologin = row.value(QStringLiteral("autologin")).toInt();
        users.append(user);
    }
    return users;
}

std::optional<UserModel> UserTable::remembered()
{
    const QList<UserModel> users = getUser();
    if (users.isEmpty())
        return std::nullopt;
    return users.first();
}
