#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>
#include <chrono>
#include <unistd.h>

// Milliseconds since the launcher started this process: from its wall clock when it says
// (OVENDA_LAUNCHED_NS, as bench/startup times the bare window), else from the kernel's start
// time (10 ms steps).
inline double msSinceLaunch()
{
    if (qEnvironmentVariableIsSet("OVENDA_LAUNCHED_NS")) {
        using namespace std::chrono;
        const qint64 now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
        return double(now - qgetenv("OVENDA_LAUNCHED_NS").toLongLong()) / 1e6;
    }
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startSeconds = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return (uptime.readAll().split(' ').value(0).toDouble() - startSeconds) * 1000;
}
