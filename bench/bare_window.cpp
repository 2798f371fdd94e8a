// The yardstick for start-up: the smallest Qt Quick window, reporting its first frame and
// peak memory the same way the app does.
#include <QFile>
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("qrc:/bare/BareWindow.qml")));
    view.resize(375, 667);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &app,
        [] {
            QFile status(QStringLiteral("/proc/self/status"));
            status.open(QIODevice::ReadOnly);
            long long peak = 0;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).trimmed().split(' ').value(0).toLongLong();
            std::printf("first-frame vmhwm-kb=%lld\n", peak);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    view.show();
    return QGuiApplication::exec();
}
