#include "FirstFrameReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <cstdio>

bool FirstFrameReport::requested()
{
    return qEnvironmentVariableIsSet(EnvironmentVariable);
}

void FirstFrameReport::attach(QQuickWindow *window)
{
    // frameSwapped comes from the render thread: report from the main thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp,
        [] {
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            std::printf("first-frame vmhwm-kb=%lld\n", static_cast<long long>(peakResidentKb()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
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
