pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit

// The bordered box of the password forms: equal rows divided by dashed lines.
Rectangle {
    id: box
    property int rowCount: 3
    readonly property real rowHeight: height / rowCount
    height: 150
    radius: 10
    border.width: 1
    border.color: Theme.line
    color: "white"

    Repeater {
        model: box.rowCount - 1
        delegate: DashedLine {
            required property int index
            x: 1
            y: box.rowHeight * (index + 1)
            width: box.width - 2
        }
    }
}
