pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ovenda.Kit
import Ovenda.Home
import Ovenda.Discover

// The search tab (SearchVC): the white top bar with the search box, the "手游" / "H5dov"
// switch, the filter bar, then the hot games until the first search and the results after
// it; the texts searched before under the box; the drop-downs over the whole tab interface.
Rectangle {
    id: search
    objectName: "searchView"
    property string title: "搜索"
    property bool navigationBarHidden: true
    required property Navigator navigator
    readonly property alias vc: vc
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
        searchField.text = text
        searchField.focus = false
        vc.search(text)
    }

    function filterTapped(index: int) {
        if (index === SearchVC.Newest)
            vc.to_zx()
        else if (index === SearchVC.Discount)
            vc.to_zk()
        else if (index === SearchVC.Genre)
            vc.to_lx()
        else
            vc.to_zm()
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 64
        color: "white"

        Rectangle {
            id: searchBox
            objectName: "searchBox"
            x: 30
            y: 27
            width: search.width - 60
            height: 30
            radius: 15
            color: Theme.greyFill

            TextField {
                id: searchField
                objectName: "searchField"
                x: 10
                width: parent.width - 40 - 15
                height: parent.height
                padding: 0
                verticalAlignment: TextInput.AlignVCenter
                background: null
                placeholderText: "请输入搜索内容"
                placeholderTextColor: Theme.tertiaryText
                font.pixelSize: 13
                color: Theme.titleText
                maximumLength: 30 // a name, never a text too long to send
                EnterKey.type: Qt.EnterKeySearch
                onAccepted: search.searchFor(text)
            }
            Rectangle {
                objectName: "searchButton"
                x: parent.width - 40
                width: 40
                height: 30
                radius: 15
                color: Theme.brand
                Rectangle { width: 15; height: parent.height; color: Theme.brand } // square left edge
                Image {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: Theme.picture("zbk_mine_search")
                }
                MouseArea { anchors.fill: parent; onClicked: search.searchFor(searchField.text) }
            }
        }
    }

    Rectangle {
        id: segmentBar
        y: topBar.height
        width: parent.width
        height: 50
        color: Theme.greyFill
        SegmentSwitch {
            objectName: "segmentSwitch"
            anchors.centerIn: parent
            height: 30
            radius: 5
            items: ["手游", "H5dov"]
            currentIndex: vc.segment
            onActivated: (index) => vc.segmentClick(index)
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
            model: ["最新", "折扣", "类型", "字母"]
            delegate: FilterButton {
                required property int index
                required property string modelData
                objectName: ["zxBtn", "zkBtn", "lxBtn", "zmBtn"][index]
                x: filterBar.gap * (index + 1) + 60 * index
                y: 10
                title: modelData
                hasArrow: index > 0
                active: vc.activeFilter === index
                onClicked: search.filterTapped(index)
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

        Text {
            x: 10
            height: 35
            verticalAlignment: Text.AlignVCenter
            text: "热门游戏："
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

    // Taps below the top bar beside the history panel close it, as they close the keyboard.
    MouseArea {
        y: topBar.height
        width: parent.width
        height: parent.height - y
        visible: history.visible
        onClicked: searchField.focus = false
    }
    SearchHistoryPanel {
        id: history
        objectName: "historyPanel"
        x: searchBox.x
        y: searchBox.y + searchBox.height + 4
        width: searchBox.width
        maximumHeight: search.height - y - 10
        visible: searchField.activeFocus && searchField.text.length === 0 && texts.length > 0
        texts: vc.searchHistory
        onPicked: text => search.searchFor(text)
        onClearRequested: vc.clearHistory()
    }

    SearchPanels {
        objectName: "searchPanels"
        parent: search.navigator.overlayHost ?? search
        anchors.fill: parent
        visible: search.visible
        vc: search.vc
        panelTop: search.contentTop
    }
}
