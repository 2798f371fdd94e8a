#pragma once

#include "app/platform/Clock.h"

// A clock the test sets by hand: time stands still until `setNow`, which tells whoever
// waits on the clock to look again.
class TestClock : public Clock
{
public:
    explicit TestClock(qint64 now)
        : m_now(now)
    {
    }
    [[nodiscard]] qint64 currentSecsSinceEpoch() const override { return m_now; }
    void setNow(qint64 now)
    {
        m_now = now;
        Q_EMIT jumped();
    }

private:
    qint64 m_now;
};
