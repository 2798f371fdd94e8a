pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Home

// "版本更新": the dimmed layer (taps do nothing) and the white panel with the notes and
// the two buttons.
Item {
    id: prompt
    property HomeVersionCheck versionCheck: null
    visible: versionCheck !== null && versionCheck.promptShown
    // Back answers "下次更新"; a forced update is not put off by it.
    readonly property bool covering: visible
    function goBack() {
        if (!view.forced)
            view.nextUpdate()
    }

    UpdateView {
        id: view
        dic: prompt.versionCheck ? prompt.versionCheck.updateDic : ({})
        screenSize: Qt.size(prompt.width, prompt.height)
        delegate: prompt.versionCheck
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent; Accessible.ignored: true } // taps do nothing
    }

    Rectangle {
        objectName: "updatePanel"
        x: view.panel.x
        y: view.panel.y
        width: view.panel.width
        height: view.panel.height
        radius: 10
        color: "white"
        clip: true

        Rectangle {
            width: parent.width
            height: 40
            radius: 10
            color: Theme.brand
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 10; color: Theme.brand }
            Text {
                anchors.centerIn: parent
                text: qsTr("版本更新")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: "white"
                font.pixelSize: 18
            }
        }
        Column {
            y: 60
            width: parent.width
            Repeater {
                model: view.lines
                Text {
                    required property string modelData
                    objectName: "noteLine"
                    width: parent.width - 20
                    x: 10
                    height: 20
                    text: modelData
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.pixelSize: 13
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "#333333"
                }
            }
        }
        Repeater {
            model: [
                { title: qsTr("立即更新"), colour: "#ff5e3c", action: () => view.updateNow() },
                { title: view.secondTitle, colour: view.forced ? "#aaaaaa" : "#ff5e3c", action: () => view.nextUpdate() }
            ]
            delegate: Rectangle {
                id: button
                required property int index
                required property var modelData
                objectName: "updateButton" + index
                x: (280 - 180) / 2 + index * 100
                y: 40 + 20 * view.lines.length + 40
                width: 80
                height: 30
                radius: 5
                color: modelData.colour
                Text {
                    anchors.centerIn: parent
                    text: button.modelData.title
                    color: "white"
                    font.pixelSize: 13
                }
                MouseArea {
                    anchors.fill: parent; onClicked: button.modelData.action()
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: button.modelData.title
                    Accessible.onPressAction: button.modelData.action()
                }
            }
        }
    }
}
