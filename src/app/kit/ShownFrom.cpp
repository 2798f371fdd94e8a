#include "ShownFrom.h"

#include "app/platform/OfflineCatalogue.h"

ShownFrom::ShownFrom(QObject *parent)
    : QObject(parent)
{
    // Queued, so that the reply which showed the service is back is read first: a list it
    // answered shows fresh rows by then and does not ask twice.
    connect(
        OfflineCatalogue::shared(), &OfflineCatalogue::serviceReached, this,
        [this] {
            if (stored())
                Q_EMIT askAgain();
        },
        Qt::QueuedConnection);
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
    if (part)
        set(m_storedAt ? qMin(*m_storedAt, *part) : *part);
}

void ShownFrom::showNothing()
{
    set(std::nullopt);
}

void ShownFrom::set(std::optional<qint64> storedAt)
{
    if (storedAt == m_storedAt)
        return;
    m_storedAt = storedAt;
    Q_EMIT changed();
}
