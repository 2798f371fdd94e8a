pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit

// Banners in an endless loop, advancing every 3.0 s, with page dots; a tap reports the
// index of the banner shown.
Item {
    id: carousel
    property var pictures: []   // addresses
    property int interval: 3000
    readonly property alias currentIndex: path.currentIndex
    signal tapped(int index)
    readonly property bool keyboardOn: {
        for (let item = carousel.Window.activeFocusItem; item; item = item.parent) {
            if (item === carousel)
                return true
        }
        return false
    }

    PathView {
        id: path
        objectName: "carouselPath"
        anchors.fill: parent
        model: carousel.pictures
        pathItemCount: 3
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightRangeMode: PathView.StrictlyEnforceRange
        snapMode: PathView.SnapOneItem
        clip: true
        path: Path {
            startX: -carousel.width
            startY: carousel.height / 2
            PathLine { x: carousel.width * 2; y: carousel.height / 2 }
        }
        delegate: CachedImage {
            id: banner
            required property int index
            required property var modelData
            width: carousel.width
            height: carousel.height
            source: modelData
            placeholder: "zbk_place_horizon"
            MouseArea {
                anchors.fill: parent
                onClicked: carousel.tapped(banner.index)
                // Only the picture shown is read and reached by Tab; the arrow keys turn to the others.
                activeFocusOnTab: banner.PathView.isCurrentItem || activeFocus
                Accessible.ignored: !banner.PathView.isCurrentItem
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("横幅 %1/%2").arg(banner.index + 1).arg(carousel.pictures.length)
                Accessible.onPressAction: carousel.tapped(banner.index)
                // The keyboard follows the picture shown, however the banner is turned.
                readonly property bool shown: banner.PathView.isCurrentItem
                onShownChanged: if (shown && carousel.keyboardOn) forceActiveFocus(Qt.OtherFocusReason)
            }
        }
    }

    Timer {
        objectName: "carouselTimer"
        interval: carousel.interval
        repeat: true
        // Still while the keyboard is on a picture, so the one focused stays the one shown,
        // and for users who ask for less motion.
        running: carousel.pictures.length > 1 && !path.moving && !path.dragging && !carousel.keyboardOn
            && !Platform.reducedMotion
        onTriggered: path.incrementCurrentIndex()
    }

    Row {
        objectName: "pageDots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        spacing: 6
        Repeater {
            model: carousel.pictures.length
            Rectangle {
                id: dot
                required property int index
                width: 7
                height: 7
                radius: 3.5
                color: dot.index === path.currentIndex ? "white" : Qt.rgba(1, 1, 1, 0.5)
            }
        }
    }
}
