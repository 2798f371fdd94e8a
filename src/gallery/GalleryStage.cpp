#include "GalleryScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace {
// Items made by loaders and views have no QObject parent to search: walk the visual tree.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}
} // namespace

QQuickItem *GalleryStage::find(const QString &objectName) const
{
    return findItem(window->contentItem(), objectName);
}

QObject *GalleryStage::screen(const QString &objectName) const
{
    QQuickItem *item = find(objectName);
    return item ? item->property("vc").value<QObject *>() : nullptr;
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
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
