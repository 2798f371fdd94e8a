#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Lets events, replies and frames arrive until `done` holds or `ms` have passed; true when it
// holds. Qt Core only, for the plain programs measured beside the app.
inline bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
