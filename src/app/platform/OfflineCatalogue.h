#pragma once

#include "app/platform/Clock.h"
#include "service/ReplyStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

// The catalogue as last seen, for when the network is gone: keeps the kept reads' replies in
// the database (table storedreply) and hands them over in place of replies that could not
// come. Which list shows a stored copy is each list's own (ShownFrom); this only knows
// whether any stored copy was handed over since the service last answered, and when it
// answers again.
class OfflineCatalogue : public QObject, public ReplyStore
{
    Q_OBJECT

public:
    explicit OfflineCatalogue(Clock *clock, QObject *parent = nullptr);
    // The application context's (an idle one, keeping nothing, where no context is built).
    [[nodiscard]] static OfflineCatalogue *shared();

    void keep(const QString &key, const QByteArray &body) override;
    std::optional<QByteArray> recall(const QString &key) override;
    [[nodiscard]] bool showingStored() const override { return m_showingStored; }
    void replyArrived() override;

    // When the reply now handed to a success callback was stored, if it is a stored copy
    // standing in for one that could not come; none when it came from the service. HTTP
    // hands a recalled copy over at once, and every reply from the service passes
    // replyArrived first, so this always describes the reply being read.
    [[nodiscard]] std::optional<qint64> copyHandedOver() const { return m_handedOver; }

    // Whether a copy stored at `storedAt` was stored today, by this catalogue's clock.
    [[nodiscard]] bool storedToday(qint64 storedAt) const;
    // "网络不可用，显示的是 HH:mm 的内容", with the day before the time when that is not today.
    [[nodiscard]] QString notice(qint64 storedAt) const;

Q_SIGNALS:
    void showingStoredChanged();
    // A reply came from the service: lists showing a stored copy may ask again.
    void serviceReached();

private:
    [[nodiscard]] QDate today() const;

    QPointer<Clock> m_clock;
    bool m_showingStored = false;
    std::optional<qint64> m_handedOver;
};
