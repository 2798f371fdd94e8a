pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit

// A horizontal dashed line, 1 point high: 3 points drawn, 1 left out.
Row {
    id: line
    height: 1
    clip: true
    Repeater {
        model: Math.max(0, Math.ceil(line.width / 4)) // no dashes before the line has its width
        delegate: Item {
            width: 4
            height: 1
            Rectangle { width: 3; height: 1; color: Theme.line }
        }
    }
}
