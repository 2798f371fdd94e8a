pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Shell

// The launch guide's three pictures, side by side, paged sideways.
Rectangle {
    id: guide
    color: "white"
    signal finished()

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
                    required property string modelData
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
            Accessible.name: qsTr("开始使用")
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
