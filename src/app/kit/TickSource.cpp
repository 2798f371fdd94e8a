/*
 * Drives ticks from a repeating one-second QTimer: each timeout is re-emitted as tick, and start
 * restarts the full period.
 */
#include "TickSource.h"

SecondTicker::SecondTicker(QObject *parent)
    : TickSource(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TickSource::tick);
}

void SecondTicker::start()
{
    m_timer.start();
}

void SecondTicker::stop()
{
    m_timer.stop();
}
