#pragma once

#include "app/platform/AppLanguage.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QQuickWindow;
class QQuickItem;
class QObject;
class Navigator;

// What a scene's preparation can reach: the window, its tab screen, and time.
struct GalleryStage
{
    QQuickWindow *window = nullptr;
    QQuickItem *mainView = nullptr;

    // An item by objectName anywhere in the window's visual tree.
    [[nodiscard]] QQuickItem *find(const QString &objectName) const;
    // The screen object (`vc`) of the item with that objectName.
    [[nodiscard]] QObject *screen(const QString &objectName) const;
    // How the tabs' screens open others, as their taps would.
    [[nodiscard]] Navigator *navigator() const;
    void selectTab(int index) const;
    static void wait(int ms); // lets replies, pictures and animations arrive
};

// One picture of the gallery: a screen in one of its typical states.
struct GalleryScene
{
    QString name; // file name without .png
    QString caption;
    QSize screen{375, 667};
    bool firstStart = false; // start as on the very first run (the launch guide)
    std::function<void(const GalleryStage &)> prepare; // brings the state about
    int settleMs = 800; // time for pictures and animations before the shot
    QStringList serviceArgs; // when set, the scene talks to its own service started with these
    AppLanguage::Language language = AppLanguage::Language::SimplifiedChinese;

    // The same scene on the 320 × 480 phone, named after this one.
    [[nodiscard]] GalleryScene onSmallPhone(const QString &smallCaption) const
    {
        GalleryScene small = *this;
        small.name = name + QStringLiteral("-320x480");
        small.caption = smallCaption;
        small.screen = {320, 480};
        return small;
    }
};
