#pragma once

#include <QStringList>

class QQuickWindow;

// What a screen-reader user would not hear, or could not tell apart, in a window as its
// accessibility tree reads it: a text of our QML drawn on screen that no element there
// speaks (neither as its own static text nor in the name or description of an element
// covering it), two controls of one name, and list rows outside a list.
[[nodiscard]] QStringList readingFaults(QQuickWindow *window);
