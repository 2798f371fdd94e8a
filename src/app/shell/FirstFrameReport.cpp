/*
 * Collects timed marks in a static list while the report is requested. The first swapped frame of
 * an attached window prints them with peak memory and exits.
 */
#include "FirstFrameReport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QQuickWindow>
#include <chrono>
#include <cstdio>

namespace {
qint64 wallClockNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

QList<QByteArray> &marks()
{
    static QList<QByteArray> steps;
    return steps;
}
} // namespace

bool FirstFrameReport::requested()
{
    return qEnvironmentVariableIsSet(EnvironmentVariable);
}

void FirstFrameReport::mark(const char *step)
{
    if (!requested())
        return;
    // Fixed at the first mark. A launch value of 1000000000 ns and a mark at 1002100000 ns record
    // "main:2.1".
    static const qint64 launched
        = qEnvironmentVariableIsSet(LaunchedVariable) ? qgetenv(LaunchedVariable).toLongLong() : wallClockNs();
    marks().append(QByteArray(step) + ':' + QByteArray::number((wallClockNs() - launched) / 1e6, 'f', 1));
}

void FirstFrameReport::attach(QQuickWindow *window)
{
    // Reported from the main thread: at once where the frame is drawn there, otherwise as soon
    // as the main thread hears of it from the render thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp,
        [] {
            // Only the first swap is reported, even when several frames or windows follow.
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            mark("frame");
            std::printf("first-frame vmhwm-kb=%lld steps=%s\n", static_cast<long long>(peakResidentKb()),
                        marks().join(',').constData());
            std::fflush(stdout);
            // Ends the event loop with status 0 straight after the line is flushed.
            QCoreApplication::exit(0);
        },
        Qt::AutoConnection);
}

qint64 FirstFrameReport::peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
