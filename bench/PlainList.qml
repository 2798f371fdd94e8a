import QtQuick
import QtQuick.Window

// The yardstick for the home list's memory: the same rows in a plain ListView, each with its
// icon at the size the app's row draws it (60 points, decoded at twice that), its name and
// its description; the Image as QML has it by default otherwise.
Window {
    id: window
    required property var rows // the reply's records
    width: 375
    height: 667
    visible: true
    color: "white"

    ListView {
        objectName: "plainList"
        anchors.fill: parent
        model: window.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            width: ListView.view.width
            height: 80
            Image {
                objectName: "icon"
                x: 10; y: 10; width: 60; height: 60
                sourceSize.width: 120
                sourceSize.height: 120
                source: row.modelData.gameicon
            }
            Text { x: 80; y: 10; text: row.modelData.gamename; font.pixelSize: 14; font.bold: true }
            Text {
                x: 80; y: 54; width: row.width - 210
                elide: Text.ElideRight
                text: row.modelData.gamedes
                font.pixelSize: 12
            }
        }
    }
}
