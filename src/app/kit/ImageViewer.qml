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
        Accessible.role: Accessible.List
        model: viewer.pictures
        Component.onCompleted: positionViewAtIndex(viewer.startIndex, ListView.Beginning)
        currentIndex: viewer.startIndex
        delegate: CachedImage {
            id: page
            required property int index
            required property var modelData
            Accessible.role: Accessible.ListItem
            Accessible.name: qsTr("图片 %1").arg(page.index + 1)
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
                Accessible.name: qsTr("关闭图片 %1").arg(page.index + 1)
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
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "white"
        font.pixelSize: 15
    }
}
