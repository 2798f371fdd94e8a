import QtQuick
import Ovenda.Kit

// How far a download has come: a ring from twelve o'clock, clockwise, `progress` (0 to 1) of
// the way round. Drawn as overlapping dots: plain rectangles, which every scene-graph back end
// draws alike, with no painting of our own.
Item {
    id: ring
    property real progress: 0
    property color color: Theme.brand
    property real lineWidth: 3
    readonly property int steps: 72
    readonly property int shown: Math.round(Math.max(0, Math.min(1, progress)) * steps)
    readonly property real radius: (Math.min(width, height) - lineWidth) / 2

    Repeater {
        model: ring.steps
        // The dots read the ring's figures by its id, which qmllint does not follow into a delegate.
        // qmllint disable unqualified
        Rectangle {
            id: dot
            required property int index
            readonly property real angle: -Math.PI / 2 + 2 * Math.PI * (dot.index + 0.5) / ring.steps
            visible: dot.index < ring.shown
            width: ring.lineWidth
            height: ring.lineWidth
            radius: ring.lineWidth / 2
            x: ring.width / 2 + ring.radius * Math.cos(dot.angle) - ring.lineWidth / 2
            y: ring.height / 2 + ring.radius * Math.sin(dot.angle) - ring.lineWidth / 2
            color: ring.color
        }
        // qmllint enable unqualified
    }
}
