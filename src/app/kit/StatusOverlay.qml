pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit

// The one status overlay of the application: a dark box with a spinner and a text.
Rectangle {
    objectName: "statusOverlay"
    visible: OverlayCenter.statusVisible
    anchors.centerIn: parent
    width: Math.max(100, label.implicitWidth + 32)
    height: 100
    radius: 10
    color: Qt.rgba(0, 0, 0, 0.75)

    // The phone's spinner: twelve white bars fading round, turned a bar at a time.
    Item {
        id: spinner
        objectName: "spinner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        width: 40
        height: 40
        Repeater {
            model: 12
            Rectangle {
                id: bar
                required property int index
                x: (spinner.width - width) / 2
                width: 3
                height: 10
                radius: 1.5
                color: "white"
                opacity: 1 - bar.index / 13
                transform: Rotation { origin.x: 1.5; origin.y: 20; angle: -30 * bar.index }
            }
        }
        Timer {
            interval: 83
            repeat: true
            running: spinner.visible
            onTriggered: spinner.rotation = (spinner.rotation + 30) % 360
        }
    }
    Text {
        id: label
        objectName: "statusText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 66
        text: OverlayCenter.statusText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "white"
        font.pixelSize: 14
    }
}
