import QtQuick
import QtQuick.Controls.Basic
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

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        width: 40
        height: 40
        running: parent.visible
        palette.dark: "white"
    }
    Text {
        id: label
        objectName: "statusText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 66
        text: OverlayCenter.statusText
        color: "white"
        font.pixelSize: 14
    }
}
