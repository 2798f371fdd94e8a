import QtQuick
import Ovenda.Kit

// The lines said to screen readers, as notifications that draw nothing. Orca reads a
// notification out when it shows, asking for its name a moment later: each line shows again
// whenever it is said, and keeps its name until a newer line takes its place.
Item {
    id: layer
    Repeater {
        model: OverlayCenter.announcements
        delegate: Item {
            id: line
            objectName: "announcement"
            required property string text
            required property int serial
            width: 1
            height: 1
            visible: false // until first said
            Accessible.role: Accessible.Notification
            Accessible.name: line.text
            onSerialChanged: {
                line.visible = false
                line.visible = true
            }
        }
    }
}
