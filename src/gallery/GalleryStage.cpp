/*
 * Helpers that a scene's preparation uses to reach the launched window: finding an item by object
 * name, reading the view controller in an item's vc property, the main view's navigator and tab
 * controller, and a busy wait. screen, navigator and selectTab give null or do nothing when the
 * item or main view is missing.
 */
#include "GalleryScene.h"

#include "app/kit/ItemSearch.h"
#include "app/kit/Navigator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

QQuickItem *GalleryStage::find(const QString &objectName) const
{
    return ItemSearch::first(window->contentItem(), objectName);
}

QObject *GalleryStage::screen(const QString &objectName) const
{
    QQuickItem *item = find(objectName);
    return item ? item->property("vc").value<QObject *>() : nullptr;
}

Navigator *GalleryStage::navigator() const
{
    return mainView ? mainView->property("navigator").value<Navigator *>() : nullptr;
}

void GalleryStage::selectTab(int index) const
{
    if (auto *controller = mainView ? mainView->property("controller").value<QObject *>() : nullptr)
        controller->setProperty("currentIndex", index);
}

void GalleryStage::wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Keeps handling events for at most 20 ms per call, so transitions, timers and network replies
    // go on during the wait.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
