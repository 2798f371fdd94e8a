/*
 * Reads wall-clock seconds from QDateTime; system creates one shared clock on first call, owned by
 * the application object.
 */
#include "Clock.h"

#include <QCoreApplication>
#include <QDateTime>

Clock::Clock(QObject *parent)
    : QObject(parent)
{
}

qint64 Clock::currentSecsSinceEpoch() const
{
    return QDateTime::currentSecsSinceEpoch();
}

Clock *Clock::system()
{
    static auto *clock = new Clock(QCoreApplication::instance());
    return clock;
}
