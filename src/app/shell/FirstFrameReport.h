#pragma once

#include <QtGlobal>

class QQuickWindow;

// For the start-up benchmark: marks the moments of start-up and, after the first frame of
// the window, prints them with the peak resident memory on one line and quits:
//   first-frame vmhwm-kb=N steps=main:2.1,app:9.8,…,frame:41.0
// Times are milliseconds since the benchmark launched the process (its wall-clock time in
// nanoseconds in OVENDA_LAUNCHED_NS), or since the first mark without it.
class FirstFrameReport
{
public:
    static constexpr auto EnvironmentVariable = "OVENDA_REPORT_FIRST_FRAME";
    static constexpr auto LaunchedVariable = "OVENDA_LAUNCHED_NS";

    [[nodiscard]] static bool requested();
    // Notes that start-up has reached `step`; nothing unless a report is requested.
    static void mark(const char *step);
    static void attach(QQuickWindow *window);

    // VmHWM of this process from /proc/self/status, in KiB; 0 where unknown.
    [[nodiscard]] static qint64 peakResidentKb();
};
