#pragma once

#include "GalleryScene.h"

#include <QList>

// Every scene the gallery renders, screen by screen.
QList<GalleryScene> galleryScenes();
// The gift-pack, my-gift-pack and feedback screens.
QList<GalleryScene> giftScenes();
