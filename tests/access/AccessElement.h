#pragma once

#include <QAccessible>
#include <QString>

class QObject;

// The object's class and the objectNames on its way up, for a message a developer can act on.
[[nodiscard]] QString describe(const QObject *object);

// A control that is pressed: two of one name cannot be told apart. A field is told from a
// button of its name by its role.
[[nodiscard]] bool isPressed(QAccessible::Role role);
// A control of any kind: pressed, typed into, chosen from or moved.
[[nodiscard]] bool isInteractive(QAccessible::Role role);
