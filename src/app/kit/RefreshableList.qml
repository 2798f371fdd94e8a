import QtQuick

// A list the user pulls down to refresh and up to load the next page. The screen answers
// `refreshRequested` / `loadMoreRequested`; the controls end as soon as it has asked.
ListView {
    id: list
    readonly property real pullThreshold: 60
    readonly property bool pullingDown: verticalOvershoot < -pullThreshold
    readonly property bool pullingUp: verticalOvershoot > pullThreshold
    // Set for a list that always holds everything there is: the pull-up says so instead.
    property bool complete: false
    signal refreshRequested()
    signal loadMoreRequested()

    boundsBehavior: Flickable.DragOverBounds
    clip: true
    Accessible.role: Accessible.List

    onDragEnded: {
        if (pullingDown)
            refreshRequested()
        else if (pullingUp)
            loadMoreRequested()
    }

    Text {
        objectName: "refreshHint"
        parent: list
        visible: list.verticalOvershoot < 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(4, -list.verticalOvershoot / 2 - 8)
        text: list.pullingDown ? qsTr("松开立即刷新") : qsTr("下拉刷新")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "#999999"
        font.pixelSize: 13
    }
    Text {
        objectName: "loadMoreHint"
        parent: list
        visible: list.verticalOvershoot > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.height - Math.max(20, list.verticalOvershoot / 2 + 8)
        text: list.complete ? qsTr("没有更多了") : list.pullingUp ? qsTr("松开立即加载") : qsTr("上拉加载更多")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "#999999"
        font.pixelSize: 13
    }
}
