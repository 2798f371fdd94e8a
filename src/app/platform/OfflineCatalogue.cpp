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
    if (!stored)
        return std::nullopt;
    // The bar tells the oldest: everything shown is at least that recent.
    const qint64 from = m_shownFrom > 0 ? qMin(m_shownFrom, stored->storedAt) : stored->storedAt;
    if (from != m_shownFrom) {
        m_shownFrom = qMax<qint64>(from, 1);
        Q_EMIT noticeChanged();
    }
    return stored->body;
}

void OfflineCatalogue::replyArrived()
{
    if (m_shownFrom == 0)
        return;
    m_shownFrom = 0;
    Q_EMIT noticeChanged();
}

QString OfflineCatalogue::notice() const
{
    if (m_shownFrom == 0)
        return {};
    const QDateTime stored = QDateTime::fromSecsSinceEpoch(m_shownFrom);
    const QDate today = QDateTime::fromSecsSinceEpoch(m_clock->currentSecsSinceEpoch()).date();
    QString when = stored.toString(QStringLiteral("HH:mm"));
    if (stored.date() != today) {
        const QString day = stored.date().year() == today.year()
                                ? QCoreApplication::translate("OfflineCatalogue", "M月d日 ")
                                : QCoreApplication::translate("OfflineCatalogue", "yyyy年M月d日 ");
        when = stored.toString(day) + when;
    }
    return QCoreApplication::translate("OfflineCatalogue", "网络不可用，显示的是 %1 的内容").arg(when);
}
