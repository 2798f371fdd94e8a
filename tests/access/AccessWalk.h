#pragma once

#include <QStringList>

class QQuickWindow;

// What a screen-reader or keyboard user would miss in a window as it is now. Two walks:
// the items (every visible, enabled mouse area and editable text is a control, unless it
// tells screen readers to ignore it: each must be known to screen readers, with an
// interactive role and a name, be reached by Tab; it and every other item on the Tab path
// must let Tab and Shift+Tab take the focus on, web pages included; the walk moves the
// focus to find out), and the accessibility tree as a screen reader reads it (every
// interactive element must have a name, every text drawn is spoken, no two controls share
// a name, list rows sit in lists: see TreeReading.h).
struct AccessWalk
{
    QStringList faults;
    int controls = 0; // controls found with a name, on both walks together

    [[nodiscard]] static AccessWalk of(QQuickWindow *window);
};
