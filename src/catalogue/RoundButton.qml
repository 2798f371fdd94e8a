import QtQuick
import Ovenda.Kit

// The round "下载" / "开始" button: 50 × 50, brand-coloured border and title; with a
// `progress` from 0 to 1, a ring over the border shows how far a download has come.
Rectangle {
    id: button
    property alias title: label.text
    property alias titleSize: label.font.pixelSize
    property real progress: -1
    signal clicked()
    signal held() // a long press, or the menu key
    property string accessibleName: title // what screen readers call it, when more than its title
    width: 50
    height: 50
    radius: 25
    border.width: 1
    border.color: Theme.brand
    color: area.pressed ? "#fff0f0" : "white"
    // Made only while there is a download to show: most rows never need one.
    Loader {
        id: ring
        objectName: "ring"
        anchors.fill: parent
        active: button.progress >= 0
        visible: active
        sourceComponent: ProgressRing {}
    }
    Binding {
        target: ring.item
        property: "progress"
        value: Math.max(0, button.progress)
        when: ring.status === Loader.Ready
    }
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
        onPressAndHold: button.held()
        Keys.onMenuPressed: button.held()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: button.accessibleName
        Accessible.onPressAction: button.clicked()
    }
}
