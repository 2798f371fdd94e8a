#pragma once

#include "GalleryScene.h"

#include <QList>

// Every scene the gallery renders, screen by screen.
QList<GalleryScene> galleryScenes();
// The search and server-opening tabs (DiscoverScenes.cpp).
QList<GalleryScene> discoverScenes();
// The gift-pack, my-gift-pack and feedback screens (GiftScenes.cpp).
QList<GalleryScene> giftScenes();
// The 我的 tab and the account screens it opens (AccountScenes.cpp).
QList<GalleryScene> accountScenes();
