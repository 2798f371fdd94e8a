#pragma once

#include "DBHelper.h"

#include <QList>
#include <QString>
#include <optional>

// One row of table msg. The flags are all false when a message is added.
struct StoredMessage
{
    int mid = 0;
    QString title;
    QString content;
    int date = 0;
    bool read = false;
    bool isDelete = false;
    bool isExtend = false;

    friend bool operator==(const StoredMessage &, const StoredMessage &) = default;
};

// Table msg. Nothing in the client writes messages yet; the table is kept for files shared
// with other builds.
class MessageTable : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    [[nodiscard]] int getmsgmaxid(); // 0 when there is none
    void addmsgWithMid(const QString &title, const QString &content, int date);
    [[nodiscard]] QList<StoredMessage> getallmsg(); // newest date first
    [[nodiscard]] std::optional<StoredMessage> getOneMsg(int mid);
    void changeRead(int mid);
    void changeAllRead();
    void changeIsDelete(int mid);
    void changeIsExtend(int mid);

private:
    static QList<StoredMessage> messages(const Rows &rows);
};
