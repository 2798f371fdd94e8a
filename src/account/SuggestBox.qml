import QtQuick
import QtQuick.Controls.Basic
import Ovenda.Kit

// One contact box of the feedback screen: 40 high, grey, rounded, its field inset by 10.
Rectangle {
    id: box
    property alias field: field
    property alias placeholderText: field.placeholderText
    height: 40
    radius: 10
    color: Theme.greyFill
    TextField {
        id: field
        x: 10
        width: box.width - 20; height: box.height
        padding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: null
        placeholderTextColor: Theme.tertiaryText
        font.pixelSize: 13
        color: Theme.titleText
        inputMethodHints: Qt.ImhDigitsOnly
        Accessible.name: box.placeholderText
    }
}
