#pragma once

#include "GalleryScene.h"

#include <QList>

// The "我的" tab and the account screens it opens.
QList<GalleryScene> accountScenes();
