pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue
import Ovenda.Discover

// The search tab (SearchVC): the white top bar with the search box, the "手游" / "H5dov"
// switch, the filter bar, then the hot games until the first search and the results after
// it; the texts searched before under the box; the drop-downs over the whole tab interface.
Rectangle {
    id: search
    objectName: "searchView"
    property string title: qsTr("搜索")
    property bool navigationBarHidden: true
    required property Navigator navigator
    readonly property alias vc: vc
    function refresh() { vc.headerRefresh() } // F5
    function focusSearch() { searchBox.field.forceActiveFocus(Qt.ShortcutFocusReason) } // Ctrl+F
    readonly property real contentTop: filterBar.y + filterBar.height
    color: "white"

    SearchVC {
        id: vc
        title: search.title
        onPushGameDetail: (gid, gameid, gamename) => search.navigator.openGameDetail(gid, gameid, gamename)
        onPushH5GameDetail: (gamename, gid, gameid) => search.navigator.openH5GameDetail(gamename, gid, gameid)
    }
    Component.onCompleted: vc.viewDidLoad()

    function searchFor(text: string) {
        searchBox.text = text
        panels.closeAll() // a text search drops the letter and genre the bar may show
        resultsAwaited = true
        vc.search(text)
        // The keyboard waits on the results, whose list reads out their count, and goes to
        // the first of them when they are in.
        gameTableview.forceActiveFocus(Qt.OtherFocusReason)
    }
    property bool resultsAwaited: false
    Connections {
        target: vc
        function onLoadingChanged() {
            if (!vc.loading && search.resultsAwaited) {
                search.resultsAwaited = false
                resultsRead.restart()
            }
        }
    }
    Timer { id: resultsRead; interval: 0; onTriggered: search.focusFirstResult() } // read in after the answer ends
    function focusFirstResult() {
        if (!gameTableview.activeFocus || gameTableview.count === 0)
            return // the user has gone on elsewhere, or there is nothing to go to
        gameTableview.positionViewAtBeginning()
        const row = gameTableview.itemAtIndex(0)
        const first = row ? row.nextItemInFocusChain(true) : null
        if (first && first.parent === row)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 64
        color: "white"

        SearchBox {
            id: searchBox
            x: 30
            y: 27
            width: search.width - 60
            onSearched: (text) => search.searchFor(text)
        }
    }

    OfflineBar {
        id: offlineBar
        y: topBar.height
        text: vc.shownFrom.notice
        width: parent.width
    }

    Rectangle {
        id: segmentBar
        y: offlineBar.y + offlineBar.height
        width: parent.width
        height: 50
        color: Theme.greyFill
        SegmentSwitch {
            objectName: "segmentSwitch"
            anchors.centerIn: parent
            height: 30
            radius: 5
            items: [qsTr("手游"), "H5dov"]
            currentIndex: vc.segment
            onActivated: (index) => {
                panels.closeAll() // the filters start again in either catalogue
                vc.segmentClick(index)
            }
        }
    }

    Rectangle {
        id: filterBar
        objectName: "filterBar"
        y: segmentBar.y + segmentBar.height
        width: parent.width
        height: vc.filterBarShown ? 45 : 0
        visible: vc.filterBarShown
        readonly property real gap: (width - 240) / 5

        Rectangle { width: parent.width; height: 0.5; color: Theme.line }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 0.5; color: Theme.line }
        Repeater {
            model: [qsTr("最新"), qsTr("折扣"), qsTr("类型"), qsTr("字母")]
            delegate: FilterButton {
                required property int index
                required property string modelData
                objectName: ["zxBtn", "zkBtn", "lxBtn", "zmBtn"][index]
                x: filterBar.gap * (index + 1) + 60 * index
                y: 10
                title: modelData
                hasArrow: index > 0
                active: panels.activeFilter === index
                onClicked: panels.filterTapped(index)
            }
        }
    }

    Item {
        id: hotView
        objectName: "hotView"
        y: search.contentTop
        width: parent.width
        height: parent.height - y
        visible: vc.hotShown
        Accessible.role: Accessible.Grouping
        Accessible.name: hotTitle.text

        Text {
            id: hotTitle
            x: 10
            height: 35
            verticalAlignment: Text.AlignVCenter
            text: qsTr("热门游戏：")
            font.pixelSize: 14
            color: Theme.secondaryText
        }
        GridView {
            id: hotGrid
            objectName: "gameCollectionView"
            y: 35
            width: parent.width
            height: parent.height - y
            clip: true
            cellWidth: width / 4
            cellHeight: width / 4 + 10
            Accessible.role: Accessible.List
            model: vc.hotAry
            delegate: GameCollectionCell {
                required property int index
                required property var model
                objectName: "hotTile"
                record: model.record
                screenWidth: hotGrid.width
                onTapped: vc.hotTapped(index)
            }
        }
    }

    RefreshableList {
        id: gameTableview
        objectName: "gameTableview"
        y: search.contentTop
        width: parent.width
        height: parent.height - y
        visible: !vc.hotShown
        model: vc.gameAry
        Accessible.role: Accessible.List
        Accessible.name: qsTr("搜索结果，共 %1 个").arg(count)
        delegate: GameRow {
            required property int index
            required property var model
            record: model.record
            objectName: "gameRow"
            onTapped: vc.rowTapped(index)
        }
        onRefreshRequested: vc.headerRefresh()
        onLoadMoreRequested: vc.footerRefresh()
    }

    UnreachablePage {
        y: search.contentTop
        width: parent.width
        height: parent.height - y
        shownFrom: vc.shownFrom
    }

    // Taps below the top bar beside the history panel close it, as they close the keyboard.
    MouseArea {
        y: topBar.height
        width: parent.width
        height: parent.height - y
        visible: history.visible
        onClicked: searchBox.field.focus = false
        Accessible.ignored: true // a tap beside the history; the keyboard just moves on
    }
    SearchHistoryPanel {
        id: history
        objectName: "historyPanel"
        x: searchBox.x
        y: searchBox.y + searchBox.height + 4
        width: searchBox.width
        maximumHeight: search.height - y - 10
        visible: searchBox.field.activeFocus && searchBox.text.length === 0 && texts.length > 0
        texts: vc.history.texts
        onPicked: text => search.searchFor(text)
        onClearRequested: vc.history.clear()
    }

    SearchPanels {
        id: panels
        objectName: "searchPanels"
        parent: search.navigator.overlayHost ?? search
        anchors.fill: parent
        visible: search.visible
        vc: search.vc
        panelTop: search.contentTop
    }
}
