pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The white share panel: four equal buttons side by side, each an icon and a label; a
// press tells `delegete` (the home screen's sharing) shareClick: with the button's tag.
Rectangle {
    id: panel
    property HomeShare delegete: null
    readonly property var targets: [
        { label: qsTr("微信朋友圈"), icon: "zbk_home_share1.png", tag: 101 },
        { label: qsTr("微信"), icon: "zbk_home_share2.png", tag: 102 },
        { label: qsTr("手机QQ"), icon: "zbk_home_share3.png", tag: 103 },
        { label: qsTr("QQ空间"), icon: "zbk_home_share4.png", tag: 104 }
    ]
    height: 80
    color: "white"

    Row {
        anchors.fill: parent
        Repeater {
            model: panel.targets
            delegate: Item {
                id: target
                required property int index
                required property var modelData
                objectName: "shareTarget" + modelData.tag
                width: panel.width / 4
                height: panel.height
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 10
                    width: 40
                    height: 40
                    sourceSize.width: 80
                    sourceSize.height: 80
                    source: Theme.picture(target.modelData.icon)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 60
                    text: target.modelData.label
                    color: "black"
                    font.pixelSize: 13
                }
                Rectangle {
                    visible: target.index > 0
                    width: 0.5
                    height: parent.height - 20
                    y: 10
                    color: Theme.line
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (panel.delegete) panel.delegete.shareClick(target.modelData.tag)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: target.modelData.label
                    Accessible.onPressAction: if (panel.delegete) panel.delegete.shareClick(target.modelData.tag)
                }
            }
        }
    }
}
