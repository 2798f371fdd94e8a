import QtQuick
import Ovenda.Kit

// The round "下载" / "开始" button: 50 × 50, brand-coloured border and title.
Rectangle {
    id: button
    property alias title: label.text
    property alias titleSize: label.font.pixelSize
    signal clicked()
    property string accessibleName: title // what screen readers call it, when more than its title
    width: 50
    height: 50
    radius: 25
    border.width: 1
    border.color: Theme.brand
    color: area.pressed ? "#fff0f0" : "white"
    Text {
        id: label
        anchors.centerIn: parent
        color: Theme.brand
        font.pixelSize: 15
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: button.accessibleName
        Accessible.onPressAction: button.clicked()
    }
}
