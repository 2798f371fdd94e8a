#pragma once

#include "UserModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// The client's SQLite database "zbkbox.db": the remembered user, the message table, the
// H5 games played, the texts searched and the opening reminders. Open one for an action and
// let it go; several may be open at once, each on its own connection. Every value is bound as a parameter. A statement
// that fails is logged and otherwise ignored: queries then return no rows, so an unreadable file or a missing table
// reads as "nothing stored" and the file itself is left as it was.
class DBHelper
{
public:
    using Rows = QList<QSqlRecord>;

    DBHelper(); // the default file, created with its directory when missing
    explicit DBHelper(const QString &path);
    ~DBHelper();
    DBHelper(const DBHelper &) = delete;
    DBHelper &operator=(const DBHelper &) = delete;

    [[nodiscard]] static QString defaultPath();

    void inittables();
    [[nodiscard]] bool istableexits(const QString &tableName);

    // Table user keeps one row: the same user is updated in place, another replaces it.
    // Returns whether the row is now stored.
    bool loginWithUsername(const QString &username, const UserModel &user);
    void logout(const QString &username);
    [[nodiscard]] Rows getUser();

    [[nodiscard]] int getmsgmaxid();
    void addmsgWithMid(const QString &title, const QString &content, int date);
    [[nodiscard]] Rows getallmsg();
    [[nodiscard]] Rows getOneMsg(int mid);
    void changeRead(int mid);
    void changeAllRead();
    void changeIsDelete(int mid);
    void changeIsExtend(int mid);

    void insertH5Game(const QString &title, const QString &url, const QString &gameicon);
    // Adds a played game unless one with the same title is already listed.
    void insertH5GameOnce(const QString &title, const QString &url, const QString &gameicon);
    [[nodiscard]] Rows getH5Game();
    void clearH5Game();

    // The texts searched: ten at most, each once, newest first.
    void addSearchText(const QString &text);
    [[nodiscard]] QStringList getSearchTexts();
    void clearSearchTexts();

    // Server openings to remind of, by a key of the caller's that names one opening; rows
    // hold rkey, gamename, serverid and time (seconds since 1970), earliest first.
    void addReminder(const QString &key, const QString &gamename, const QString &serverid, qint64 time);
    void removeReminder(const QString &key);
    [[nodiscard]] Rows getReminders();

    void close();

private:
    bool run(QSqlQuery &query, const QString &statement, const QVariantList &values);
    bool exec(const QString &statement, const QVariantList &values = {});
    Rows select(const QString &statement, const QVariantList &values = {});

    QString m_connectionName;
    QSqlDatabase m_db;
};
