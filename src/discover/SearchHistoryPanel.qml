pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit

// The texts searched before, newest first, under the search box; a tap searches one again,
// "清空历史" forgets them all. Scrolls when the screen is too short for all of them.
Rectangle {
    id: panel
    property var texts: []
    property real maximumHeight: 400
    signal picked(string text)
    signal clearRequested()
    readonly property real rowHeight: 36
    height: Math.min(maximumHeight, rowHeight * (texts.length + 1))
    color: "white"
    border.width: 0.5
    border.color: Theme.line
    radius: 4
    clip: true

    ListView {
        objectName: "historyList"
        width: panel.width
        height: panel.height - panel.rowHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        model: panel.texts
        delegate: Item {
            id: entry
            required property string modelData
            objectName: "historyRow"
            width: panel.width
            height: panel.rowHeight
            Text {
                x: 12
                width: entry.width - 24
                height: entry.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: CatalogueText.shown(entry.modelData)
                font.pixelSize: 13
                color: Theme.secondaryText
            }
            Rectangle { anchors.bottom: parent.bottom; width: entry.width; height: 0.5; color: Theme.line }
            MouseArea {
                anchors.fill: parent; onClicked: panel.picked(entry.modelData)
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: CatalogueText.shown(entry.modelData)
                Accessible.onPressAction: panel.picked(entry.modelData)
            }
        }
    }
    Item {
        objectName: "clearHistory"
        y: panel.height - panel.rowHeight
        width: panel.width
        height: panel.rowHeight
        Text {
            anchors.centerIn: parent
            text: qsTr("清空历史")
            font.pixelSize: 13
            color: Theme.tertiaryText
        }
        MouseArea {
            anchors.fill: parent; onClicked: panel.clearRequested()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("清空历史")
            Accessible.onPressAction: panel.clearRequested()
        }
    }
}
