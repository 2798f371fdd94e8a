pragma ComponentBehavior: Bound
import QtQuick

// Pictures full screen on black, paged sideways from a given one; a tap closes it.
Rectangle {
    id: viewer
    property var pictures: []
    property int startIndex: 0
    readonly property alias currentIndex: pages.currentIndex
    signal closed()
    readonly property bool covering: true
    function goBack() { closed() }

    color: "black"

    ListView {
        id: pages
        objectName: "viewerPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        model: viewer.pictures
        Component.onCompleted: positionViewAtIndex(viewer.startIndex, ListView.Beginning)
        currentIndex: viewer.startIndex
        delegate: CachedImage {
            required property var modelData
            width: viewer.width
            height: viewer.height
            source: modelData
            placeholder: "qy_place_vertical"
            fillMode: Image.PreserveAspectFit
            MouseArea {
                anchors.fill: parent
                onClicked: viewer.closed()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("关闭图片")
                Accessible.onPressAction: viewer.closed()
            }
        }
    }

    Text {
        objectName: "viewerCounter"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        visible: viewer.pictures.length > 1
        text: (pages.currentIndex + 1) + " / " + viewer.pictures.length
        color: "white"
        font.pixelSize: 15
    }
}
