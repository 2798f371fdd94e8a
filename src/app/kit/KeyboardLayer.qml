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
    // white pages alike.
    Rectangle {
        objectName: "focusMark"
        visible: access.markShown
        x: access.markRect.x - 2
        y: access.markRect.y - 2
        width: access.markRect.width + 4
        height: access.markRect.height + 4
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
