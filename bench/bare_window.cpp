// The yardstick for start-up: the smallest Qt Quick window, reporting its start-up steps,
// first frame and peak memory the same way the app does.
#include "app/shell/FirstFrameReport.h"

#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    FirstFrameReport::mark("main");
    QGuiApplication app(argc, argv);
    FirstFrameReport::mark("app");
    QQuickView view;
    FirstFrameReport::mark("engine");
    view.setSource(QUrl(QStringLiteral("qrc:/bare/BareWindow.qml")));
    view.resize(375, 667);
    FirstFrameReport::mark("window");
    FirstFrameReport::attach(&view);
    view.show();
    FirstFrameReport::mark("show");
    return QGuiApplication::exec();
}
