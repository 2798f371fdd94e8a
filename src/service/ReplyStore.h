#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Where the transport keeps the last good reply of each kept read (KeptReads), and what it
// asks when such a read cannot reach the service. The application installs its store
// (Installed<ReplyStore>); with none, as on the command line, nothing is kept or replayed.
class ReplyStore
{
public:
    virtual ~ReplyStore() = default;

    // An "ok" reply to the request whose parameter text is `key`, as it came.
    virtual void keep(const QString &key, const QByteArray &body) = 0;
    // The reply kept for `key`, now shown in place of one that could not come; none when
    // nothing is kept.
    virtual std::optional<QByteArray> recall(const QString &key) = 0;
    // Whether what is shown comes from the store, since the last reply that came through.
    [[nodiscard]] virtual bool showingStored() const = 0;
    // A reply came through: the service is reachable again.
    virtual void replyArrived() = 0;
};
