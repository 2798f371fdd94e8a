/*
 * Keeps replies by key, stamped with the clock's time, and hands stored copies back when the
 * service cannot answer. recall records the handed copy's time and raises showingStored;
 * replyArrived clears both and always emits serviceReached.
 */
#include "OfflineCatalogue.h"

#include "service/Installed.h"
#include "store/StoredReplies.h"

#include <QCoreApplication>
#include <QDateTime>

OfflineCatalogue::OfflineCatalogue(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

OfflineCatalogue *OfflineCatalogue::shared()
{
    // An installed reply store is used only if it is an OfflineCatalogue; otherwise one
    // process-wide catalogue on the system clock serves.
    if (auto *installed = dynamic_cast<OfflineCatalogue *>(Installed<ReplyStore>::get()))
        return installed;
    static auto *idle = new OfflineCatalogue(Clock::system(), QCoreApplication::instance());
    return idle;
}

void OfflineCatalogue::keep(const QString &key, const QByteArray &body)
{
    DBHelper database;
    StoredReplies(database).keepReply(key, body, m_clock->currentSecsSinceEpoch());
}

std::optional<QByteArray> OfflineCatalogue::recall(const QString &key)
{
    DBHelper database;
    const std::optional<StoredReply> stored = StoredReplies(database).storedReply(key);
    database.close();
    // A miss clears the handed-over time but leaves showingStored as it was, so one failed lookup
    // does not undo an earlier stored copy.
    if (!stored) {
        m_handedOver.reset();
        return std::nullopt;
    }
    m_handedOver = stored->storedAt;
    // Emits only on the change from false to true, so repeated recalls signal once.
    if (!m_showingStored) {
        m_showingStored = true;
        Q_EMIT showingStoredChanged();
    }
    return stored->body;
}

void OfflineCatalogue::replyArrived()
{
    m_handedOver.reset();
    if (m_showingStored) {
        m_showingStored = false;
        Q_EMIT showingStoredChanged();
    }
    Q_EMIT serviceReached();
}

QDate OfflineCatalogue::today() const
{
    return QDateTime::fromSecsSinceEpoch(m_clock->currentSecsSinceEpoch()).date();
}

bool OfflineCatalogue::storedToday(qint64 storedAt) const
{
    return QDateTime::fromSecsSinceEpoch(storedAt).date() == today();
}

QString OfflineCatalogue::notice(qint64 storedAt) const
{
    const QDateTime stored = QDateTime::fromSecsSinceEpoch(storedAt);
    const QDate now = today();
    QString when = stored.toString(QStringLiteral("HH:mm"));
    // Today shows the time alone; another day this year adds month and day, an earlier year adds
    // the year too, in translatable formats.
    if (stored.date() != now) {
        const QString day = stored.date().year() == now.year()
                                ? QCoreApplication::translate("OfflineCatalogue", "M月d日 ")
                                : QCoreApplication::translate("OfflineCatalogue", "yyyy年M月d日 ");
        when = stored.toString(day) + when;
    }
    return QCoreApplication::translate("OfflineCatalogue", "网络不可用，显示的是 %1 的内容").arg(when);
}
