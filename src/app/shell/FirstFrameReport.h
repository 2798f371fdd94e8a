#pragma once

#include <QObject>

class QQuickWindow;

// For the start-up benchmark: after the first frame of the window, prints one line with
// the peak resident memory ("first-frame vmhwm-kb=N") and quits.
class FirstFrameReport : public QObject
{
    Q_OBJECT

public:
    static constexpr auto EnvironmentVariable = "OVENDA_REPORT_FIRST_FRAME";

    [[nodiscard]] static bool requested();
    static void attach(QQuickWindow *window);

    // VmHWM of this process from /proc/self/status, in KiB; 0 where unknown.
    [[nodiscard]] static qint64 peakResidentKb();
};
