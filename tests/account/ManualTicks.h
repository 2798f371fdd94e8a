#pragma once

#include "app/kit/SmsCountdown.h"
#include "app/kit/TickSource.h"

#include <memory>

// A tick source the test steps by hand: fire() ticks once while started.
class ManualTicks : public TickSource
{
public:
    void start() override
    {
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    void fire()
    {
        if (active)
            Q_EMIT tick();
    }

    bool active = false;
    int starts = 0;
};

// Makes `countdown` run on a new manual source, idle at its start value; the countdown owns it.
inline ManualTicks *driveByHand(SmsCountdown &countdown)
{
    auto *ticks = new ManualTicks;
    countdown.setTickSource(std::unique_ptr<TickSource>(ticks));
    while (countdown.running())
        ticks->fire();
    return ticks;
}
