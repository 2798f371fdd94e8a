#pragma once

#include "DBHelper.h"

#include <QByteArray>
#include <QString>
#include <optional>

// One kept reply as table storedreply holds it.
struct StoredReply
{
    QByteArray body;
    qint64 storedAt = 0; // seconds since 1970
};

// Table storedreply: the last good reply of each kept catalogue read, under the request's
// parameter text, the most recent Kept of them.
class StoredReplies : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    static constexpr int Kept = 200;

    // Keeping a key again replaces its reply and makes it the most recent.
    void keepReply(const QString &key, const QByteArray &body, qint64 storedAt);
    [[nodiscard]] std::optional<StoredReply> storedReply(const QString &key);
    [[nodiscard]] int count();
};
