pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Shell

// The launch guide's three pictures, side by side, paged sideways.
Rectangle {
    id: guide
    color: "white"
    signal finished()
    // Each picture's headline and the line under it.
    readonly property var words: [
        [qsTr("海量手游 折扣畅玩"), qsTr("热门手游一网打尽，超低折扣天天有")],
        [qsTr("H5小游戏 即点即玩"), qsTr("无需下载安装，点开就能畅快开玩")],
        [qsTr("礼包开服 一手掌握"), qsTr("独家礼包免费领，新服开启早知道")]
    ]

    FirstVC {
        id: vc
        onPresentMainTabs: guide.finished()
    }

    Flickable {
        id: scrollView
        objectName: "guidePages"
        anchors.fill: parent
        contentWidth: guide.width * 3
        contentHeight: guide.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        onContentXChanged: vc.scrollViewDidScroll(contentX, guide.width)
        // Paging: slide on to the nearest whole page.
        onMovementEnded: {
            settling.to = Math.round(contentX / guide.width) * guide.width
            settling.restart()
        }

        NumberAnimation {
            id: settling
            target: scrollView
            property: "contentX"
            duration: 250
            easing.type: Easing.OutCubic
        }

        Row {
            Repeater {
                model: vc.pictures
                Image {
                    required property int index
                    required property string modelData
                    objectName: "guidePicture"
                    // The words drawn in the picture, for screen readers and in the user's language.
                    Accessible.role: Accessible.Graphic
                    Accessible.name: guide.words[index] ? guide.words[index][0] : ""
                    Accessible.description: guide.words[index] ? guide.words[index][1] : ""
                    width: guide.width
                    height: guide.height
                    source: Theme.picture(modelData)
                    sourceSize.width: guide.width * 2
                    sourceSize.height: guide.height * 2
                    fillMode: Image.PreserveAspectCrop
                }
            }
        }

        MouseArea {
            id: startBtn
            objectName: "startBtn"
            x: guide.width * 2
            y: guide.height / 2
            width: guide.width
            height: guide.height / 2
            onClicked: vc.startTapped()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("立即体验") // the words on the third picture
            Accessible.onPressAction: vc.startTapped()
        }
    }

    // Kept current, never shown.
    Row {
        objectName: "pageControl"
        visible: false
        width: 60
        height: 20
        x: (guide.width - width) / 2
        y: guide.height * 13 / 14 - height / 2
        property int currentPage: vc.currentPage
    }
}
