import QtQuick
import Ovenda.Kit

// Draws every toast on screen: a black box, radius 5, white bold 15-point text, fading
// out over 2.0 s. Boxes shown together overlap. Screen readers hear each text through the
// announcements, which outlive the box.
Item {
    id: layer
    Repeater {
        model: OverlayCenter.toasts
        delegate: Rectangle {
            id: toast
            objectName: "toast"
            required property string text
            required property rect box
            required property rect textRect
            x: box.x
            y: box.y
            width: box.width
            height: box.height
            radius: 5
            color: "black"
            Accessible.ignored: true // its text is said through the announcements, once

            Text {
                x: toast.textRect.x
                y: toast.textRect.y
                width: toast.textRect.width
                height: toast.textRect.height
                text: toast.text
                color: "white"
                font.bold: true
                font.pixelSize: 15
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            OpacityAnimator on opacity {
                from: 1
                to: 0
                duration: 2000
            }
        }
    }
}
