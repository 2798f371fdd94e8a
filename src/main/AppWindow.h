#pragma once

#include <QUrl>

// The window that start-up loads for the app, the gallery, the benchmarks and the tests.
inline QUrl appWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/Ovenda/Program/AppWindow.qml"));
}
