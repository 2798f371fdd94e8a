import QtQuick
import QtQuick.Controls.Basic
import Ovenda.Kit

// The rounded grey search box with its orange button, wherever games or packs are searched.
// `searched` carries the field's text, from the button and from the keyboard's search key.
Rectangle {
    id: box
    objectName: "searchBox"
    property alias text: field.text
    readonly property alias field: field
    signal searched(string text)
    height: 30
    radius: 15
    color: Theme.greyFill

    function submit() {
        field.focus = false
        box.searched(field.text)
    }

    TextField {
        id: field
        objectName: "searchField"
        x: 10
        width: parent.width - 40 - 15
        height: parent.height
        padding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: null
        placeholderText: qsTr("请输入搜索内容")
        placeholderTextColor: Theme.tertiaryText
        font.pixelSize: 13
        color: Theme.titleText
        maximumLength: 30 // a name, never a text too long to send
        EnterKey.type: Qt.EnterKeySearch
        onAccepted: box.submit()
        Accessible.name: placeholderText
    }
    Rectangle {
        objectName: "searchButton"
        x: parent.width - 40
        width: 40
        height: 30
        radius: 15
        color: Theme.brand
        Rectangle { width: 15; height: parent.height; color: Theme.brand } // square left edge
        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            source: Theme.picture("zbk_mine_search")
        }
        MouseArea {
            anchors.fill: parent; onClicked: box.submit()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("开始搜索")
            Accessible.onPressAction: box.submit()
        }
    }
}
