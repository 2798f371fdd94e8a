pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue
import Ovenda.Account

// "下载管理" (DownloadManagerVC): one row per download, its file's name, a progress bar, its
// size and its speed or state, the round button of its game and "取消下载" or "删除"; a line
// in the middle when there is none.
Rectangle {
    id: page
    objectName: "downloadManagerView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    color: Theme.greyFill

    DownloadManagerVC { id: vc }
    Component.onCompleted: vc.viewDidLoad()

    Text {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: vc.downloadAry.length === 0
        text: qsTr("还没有下载")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.pixelSize: 14
        color: Theme.tertiaryText
    }

    ListView {
        id: list
        objectName: "downloadList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        model: vc.downloadAry
        delegate: Rectangle {
            id: row
            required property int index
            // Null for a moment while the screen closes: the screen's downloads go first.
            required property GameDownload modelData
            objectName: "downloadRow" + index
            // The size and the speed or state share a line when both fit, else the state
            // takes a line of its own.
            readonly property bool oneLine: sizeText.implicitWidth + 8 + statusText.implicitWidth <= bar.width
            // The same on every row, whichever action its download offers.
            readonly property real textWidth: row.width - 150
            width: list.width
            height: row.oneLine ? 76 : 92
            color: "white"
            Accessible.role: Accessible.ListItem
            Accessible.name: row.modelData?.fileName ?? ""
            Accessible.description: {
                const parts = [sizeText.text, statusText.text]
                return parts.filter(part => part !== "").join(qsTr("，"))
            }

            Text {
                objectName: "fileName"
                x: 10; y: 10
                width: row.textWidth
                elide: Text.ElideMiddle
                text: row.modelData?.fileName ?? ""
                font.pixelSize: 14
                font.bold: true
                color: Theme.titleText
            }
            Rectangle {
                id: bar
                objectName: "bar"
                x: 10; y: 36
                width: row.textWidth
                height: 4
                radius: 2
                color: Theme.line
                visible: (row.modelData?.progress ?? -1) >= 0
                Rectangle {
                    objectName: "barFill"
                    width: parent.width * Math.max(0, row.modelData?.progress ?? 0)
                    height: parent.height
                    radius: 2
                    color: Theme.brand
                }
            }
            Text {
                id: sizeText
                objectName: "sizeText"
                x: 10; y: 48
                text: row.modelData?.sizeText ?? ""
                font.pixelSize: 12
                color: Theme.secondaryText
            }
            Text {
                id: statusText
                objectName: "statusText"
                x: row.oneLine ? bar.x + bar.width - width : 10
                y: row.oneLine ? 48 : 66
                width: Math.min(implicitWidth, bar.width)
                elide: Text.ElideRight
                text: row.modelData?.statusText ?? ""
                font.pixelSize: 12
                color: row.modelData?.phase === GameDownload.Failed ? Theme.brand : Theme.tertiaryText
            }
            Text {
                id: cancel
                objectName: "cancelButton"
                x: button.x - width - 6
                width: implicitWidth + 12
                height: row.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: row.modelData?.cancelTitle ?? ""
                font.pixelSize: 13
                color: Theme.secondaryText
                MouseArea {
                    anchors.fill: parent
                    onClicked: vc.cancelTap(row.index)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("%1 %2").arg(cancel.text).arg(row.modelData?.fileName ?? "")
                    Accessible.onPressAction: vc.cancelTap(row.index)
                }
            }
            RoundButton {
                id: button
                objectName: "downloadButton"
                x: row.width - 60
                y: (row.height - height) / 2
                title: row.modelData?.title ?? ""
                progress: row.modelData?.progress ?? -1
                accessibleName: qsTr("%1 %2").arg(row.modelData?.title ?? "").arg(row.modelData?.fileName ?? "")
                onClicked: vc.downloadTap(row.index)
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: Theme.line
            }
        }
    }
}
