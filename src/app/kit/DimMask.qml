import QtQuick

// The black layer at 40 % behind pop-up panels; a tap on it reports `tapped`.
Rectangle {
    signal tapped()
    color: Qt.rgba(0, 0, 0, 0.4)
    MouseArea {
        anchors.fill: parent
        onClicked: parent.tapped()
        Accessible.ignored: true // a tap beside the panel; the keyboard closes it with Escape
    }
}
