#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

// Lets events, replies and frames arrive until `done` holds or `ms` have passed; true when it
// holds. The loop sleeps until something happens, as the app's own loop does: a wait that
// spun would take a core from the render and picture threads it is measuring. A short tick
// also looks again at what other threads change without an event (a frame swapped). Qt Core
// only, for the plain programs measured beside the app.
inline bool waitUntil(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(5);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}
