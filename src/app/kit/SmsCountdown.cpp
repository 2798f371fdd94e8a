/*
 * Runs the resend countdown behind the SMS code button: start disables the button and starts the
 * ticks, each tick shows the seconds left, and the last one restores the idle title and stops. The
 * two shared countdowns, recovery and binding, live in an installed SmsCountdowns, or else in one
 * created here. The tick source can be swapped, and a running countdown keeps running.
 */
#include "SmsCountdown.h"

#include "service/Installed.h"

QString SmsCountdown::idleTitle()
{
    return tr("验证码");
}

SmsCountdown::SmsCountdown(QObject *parent)
    : QObject(parent)
    , m_title(idleTitle())
{
    setTickSource(std::make_unique<SecondTicker>());
}

namespace {
SmsCountdowns &countdowns()
{
    if (SmsCountdowns *installed = Installed<SmsCountdowns>::get())
        return *installed;
    static auto *own = new SmsCountdowns; // a program without an application context
    return *own;
}
} // namespace

SmsCountdown &SmsCountdown::recovery()
{
    return countdowns().recovery;
}

SmsCountdown &SmsCountdown::binding()
{
    return countdowns().binding;
}

void SmsCountdown::setTickSource(std::unique_ptr<TickSource> source)
{
    if (m_ticks)
        m_ticks->stop();
    m_ticks = std::move(source);
    connect(m_ticks.get(), &TickSource::tick, this, &SmsCountdown::countDown);
    if (m_running)
        m_ticks->start();
}

void SmsCountdown::start()
{
    m_running = true;
    m_ticks->start();
    setButton(m_title, true, 1.0);
}

void SmsCountdown::countDown()
{
    if (!m_running)
        return;
    // The tick that lowers the counter to 0 shows "验证码" at once; "1秒" would never be seen.
    const int shown = m_counter--;
    // Example: with the counter at 2, a tick shows "2秒" and leaves 1; the next tick drops it to 0
    // and resets instead of showing "1秒".
    if (m_counter > 0) {
        setButton(tr("%1秒").arg(shown), false, 0.4);
        return;
    }
    m_counter = Start;
    m_running = false;
    m_ticks->stop();
    setButton(idleTitle(), true, 1.0);
}

void SmsCountdown::setButton(const QString &title, bool enabled, qreal opacity)
{
    if (title == m_title && enabled == m_enabled && opacity == m_opacity)
        return;
    m_title = title;
    m_enabled = enabled;
    m_opacity = opacity;
    Q_EMIT changed();
}
