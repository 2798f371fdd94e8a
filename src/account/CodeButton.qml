import QtQuick
import Ovenda.Kit

// The SMS-code button: its title, touchability and opacity follow the screen kind's countdown.
Rectangle {
    id: button
    required property SmsCountdown countdown
    signal clicked()
    width: 60
    height: 30
    radius: 5
    color: Theme.brand
    opacity: countdown.opacity
    enabled: countdown.enabled

    Text {
        objectName: "codeTitle"
        anchors.centerIn: parent
        text: button.countdown.title
        color: "white"
        font.pixelSize: 13
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: button.countdown.title
        Accessible.onPressAction: button.clicked()
    }
}
