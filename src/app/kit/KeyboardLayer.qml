import QtQuick
import Ovenda.Kit

// The keys every window shares (KeyboardAccess; Tab and Shift+Tab are Qt's own), and the
// focus mark around the focused control. Lies over the window's content and takes no touches.
Item {
    id: layer
    objectName: "keyboardLayer"

    KeyboardAccess {
        id: access
        window: layer.Window.window
    }


    // Two rings, dark outside and white inside, so the mark shows on the red bars and on
    // white pages alike; 2 points outside the control, but inside the window, so that a
    // control as wide as the screen still has its sides marked.
    Rectangle {
        objectName: "focusMark"
        visible: access.markShown
        x: Math.max(0, access.markRect.x - 2)
        y: Math.max(0, access.markRect.y - 2)
        width: Math.min(layer.width, access.markRect.x + access.markRect.width + 2) - x
        height: Math.min(layer.height, access.markRect.y + access.markRect.height + 2) - y
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.focusMark
        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 2
            color: "transparent"
            border.width: 1
            border.color: "white"
        }
    }
}
