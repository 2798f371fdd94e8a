import QtQuick
import Ovenda.Kit

// Stands in for a list or page that has nothing to show because the service could not be
// reached and nothing stored could stand in; a toast alone would be gone in two seconds and
// leave a white page. It lasts until something is shown: "重试" asks again (as the service
// answering any other request does by itself).
Rectangle {
    id: page
    objectName: "unreachablePage"
    required property ShownFrom shownFrom
    visible: shownFrom.unreachable
    color: "white"
    Accessible.role: Accessible.Pane
    Accessible.name: message.text

    MouseArea { anchors.fill: parent; Accessible.ignored: true } // nothing under it is reachable while it stands

    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 16

        Text {
            id: message
            objectName: "unreachableText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("无法连接到服务器")
            color: Theme.secondaryText
            font.pixelSize: 15
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Rectangle {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(100, retryText.implicitWidth + 40)
            height: 34
            radius: 17
            border.color: Theme.brand
            color: retryArea.pressed ? Theme.greyFill : "white"
            Text {
                id: retryText
                anchors.centerIn: parent
                text: qsTr("重试")
                color: Theme.brand
                font.pixelSize: 15
            }
            MouseArea {
                id: retryArea
                anchors.fill: parent
                onClicked: page.shownFrom.askAgain()
                activeFocusOnTab: page.visible
                Accessible.role: Accessible.Button
                Accessible.name: retryText.text
                Accessible.onPressAction: page.shownFrom.askAgain()
            }
        }
    }
}
