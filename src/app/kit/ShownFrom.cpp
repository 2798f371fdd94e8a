/*
 * Tracks whether one list shows service rows, a stored copy with its time, or nothing because the
 * service was unreachable. The owner reports each reply it reads and registers a check while a
 * request is out. When every exchange ends with that check still pending and the list empty, the
 * list becomes unreachable. A later sign that the service is back asks the owner to try again.
 */
#include "ShownFrom.h"

#include "app/platform/OfflineCatalogue.h"
#include "service/HTTP.h"

#include <utility>

ShownFrom::ShownFrom(QObject *parent)
    : QObject(parent)
{
    // Queued, so that the reply which showed the service is back is read first: a list it
    // answered shows fresh rows by then and does not ask twice.
    connect(
        OfflineCatalogue::shared(), &OfflineCatalogue::serviceReached, this,
        [this] {
            if (stored() || m_unreachable)
                Q_EMIT askAgain();
        },
        Qt::QueuedConnection);
    connect(HttpActivity::instance(), &HttpActivity::exchangeFinished, this, &ShownFrom::exchangesEnded);
}

QString ShownFrom::notice() const
{
    return m_storedAt ? OfflineCatalogue::shared()->notice(*m_storedAt) : QString();
}

void ShownFrom::showReplyBeingRead()
{
    set(OfflineCatalogue::shared()->copyHandedOver());
}

void ShownFrom::addReplyBeingRead()
{
    const std::optional<qint64> part = OfflineCatalogue::shared()->copyHandedOver();
    // Example: parts stored at 100 and 40 give 40, while a fresh part leaves the time as it is.
    if (part)
        set(m_storedAt ? qMin(*m_storedAt, *part) : *part);
}

void ShownFrom::showNothing()
{
    set(std::nullopt);
}

void ShownFrom::awaitReply(std::function<bool()> showsNothing)
{
    m_awaited = std::move(showsNothing);
}

void ShownFrom::stopAwaiting()
{
    m_awaited = nullptr;
}

void ShownFrom::exchangesEnded()
{
    if (!m_awaited || HttpActivity::instance()->inFlight() > 0)
        return;
    if (std::exchange(m_awaited, nullptr)())
        set(std::nullopt, true);
}

void ShownFrom::set(std::optional<qint64> storedAt, bool unreachable)
{
    if (storedAt == m_storedAt && unreachable == m_unreachable)
        return;
    m_storedAt = storedAt;
    m_unreachable = unreachable;
    Q_EMIT changed();
}
