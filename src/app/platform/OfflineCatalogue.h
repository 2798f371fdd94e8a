#pragma once

#include "app/platform/Clock.h"
#include "service/ReplyStore.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The catalogue as last seen, for when the network is gone: keeps the kept reads' replies in
// the database (table storedreply) and, while some stand in for replies that could not
// come, says so: `notice()` is the text of the thin bar the screens show, empty while what
// is shown is current.
class OfflineCatalogue : public QObject, public ReplyStore
{
    Q_OBJECT

public:
    explicit OfflineCatalogue(Clock *clock, QObject *parent = nullptr);
    // The application context's (an idle one, keeping nothing, where no context is built).
    [[nodiscard]] static OfflineCatalogue *shared();

    void keep(const QString &key, const QByteArray &body) override;
    std::optional<QByteArray> recall(const QString &key) override;
    [[nodiscard]] bool showingStored() const override { return m_shownFrom > 0; }
    void replyArrived() override;

    // "网络不可用，显示的是 HH:mm 的内容", with the day before the time when that is not
    // today; empty while nothing stored is shown. The time is the oldest of what is shown.
    [[nodiscard]] QString notice() const;

Q_SIGNALS:
    void noticeChanged();

private:
    QPointer<Clock> m_clock;
    qint64 m_shownFrom = 0; // seconds since 1970 of the oldest stored reply shown; 0: none
};
