// The yardstick for start-up: the smallest Qt Quick window, reporting its start-up steps,
// first frame and peak memory the same way the app does. Built a second time with another
// window (BARE_WINDOW_SOURCE), it shows the app's first screen as static items.
#include "app/shell/FirstFrameReport.h"

#include <QGuiApplication>
#include <QQuickView>

#ifndef BARE_WINDOW_SOURCE
#define BARE_WINDOW_SOURCE "qrc:/bare/BareWindow.qml"
#endif

int main(int argc, char *argv[])
{
    FirstFrameReport::mark("main");
    QGuiApplication app(argc, argv);
    FirstFrameReport::mark("app");
    QQuickView view;
    FirstFrameReport::mark("engine");
    view.setSource(QUrl(QStringLiteral(BARE_WINDOW_SOURCE)));
    view.resize(375, 667);
    FirstFrameReport::mark("window");
    FirstFrameReport::attach(&view);
    view.show();
    FirstFrameReport::mark("show");
    return QGuiApplication::exec();
}
