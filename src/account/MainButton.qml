import QtQuick
import Ovenda.Kit

// The main button of an account form: white title on the brand colour, fully rounded.
Rectangle {
    id: button
    property alias title: label.text
    property bool busy: false
    signal clicked()
    height: 40
    radius: 20
    color: Theme.brand
    opacity: busy ? 0.6 : 1

    Text {
        id: label
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 15
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: button.title
        Accessible.onPressAction: button.clicked()
    }
}
