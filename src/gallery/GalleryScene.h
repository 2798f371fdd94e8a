#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QQuickWindow;
class QQuickItem;

// One picture of the gallery: a screen in one of its typical states.
struct GalleryScene
{
    QString name;                 // file name without .png
    QString caption;
    QSize screen{375, 667};
    bool firstStart = false;      // start as on the very first run (the launch guide)
    std::function<void(QQuickWindow *, QQuickItem *mainView)> prepare; // brings the state about
    int settleMs = 800;           // time for pictures and animations before the shot
};
