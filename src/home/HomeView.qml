import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue
import Ovenda.Home

// The home tab: red top bar with the search box and "分享", the "手游" / "H5dov" switch,
// the played strip, both lists, and the share panel and update prompt over everything.
Rectangle {
    id: home
    objectName: "homeView"
    property string title: qsTr("游戏")
    property bool navigationBarHidden: true
    required property Navigator navigator
    readonly property alias vc: vc
    function refresh() { vc.headerRefresh() } // F5
    color: "white"

    HomeVC {
        id: vc
        title: home.title
        onSwitchTab: (index) => home.navigator.switchTab(index)
        onPushGameDetail: (gid, gameid, gamename) => home.navigator.openGameDetail(gid, gameid, gamename)
        onPushH5GameDetail: (gamename, gid, gameid) => home.navigator.openH5GameDetail(gamename, gid, gameid)
        onPresentPlayer: (game) => home.navigator.presentPlayer(game)
    }
    Component.onCompleted: vc.viewDidLoad()
    onVisibleChanged: if (visible) vc.refreshPlayed()
    Connections {
        target: home.navigator
        function onGameEnded() { vc.refreshPlayed() }
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 64
        color: Theme.brand

        Rectangle {
            objectName: "searchBox"
            x: 30
            y: 27
            width: home.width - 110
            height: 30
            radius: 15
            color: "white"
            Image {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceSize.width: 40
                sourceSize.height: 40
                source: Theme.picture("zbk_mine_search")
            }
            Text {
                x: 38
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("请输入关键字")
                font.pixelSize: 13
                color: "#666666"
            }
            MouseArea {
                anchors.fill: parent; onClicked: vc.searchTapped()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("搜索游戏")
                Accessible.description: qsTr("请输入关键字")
                Accessible.onPressAction: vc.searchTapped()
            }
        }
        Row {
            id: shareRow
            objectName: "shareButton"
            x: home.width - 70
            y: 27
            height: 30
            spacing: 3
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                sourceSize.width: 32
                sourceSize.height: 32
                source: Theme.picture("zbk_home_share")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("分享")
                color: "white"
                font.pixelSize: 13
            }
        }
        // Over the icon and its title, where the user reads "分享", not beside them.
        MouseArea {
            x: shareRow.x
            y: shareRow.y
            width: 60
            height: 30
            onClicked: vc.sharing.share()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("分享")
            Accessible.onPressAction: vc.sharing.share()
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
        color: "#eeeeee"
        SegmentSwitch {
            objectName: "segmentSwitch"
            anchors.centerIn: parent
            items: [qsTr("手游"), "H5dov"]
            currentIndex: vc.segment
            onActivated: (index) => vc.changeSegment(index)
        }
    }

    PlayedStrip {
        id: playedStrip
        objectName: "playedStrip"
        y: segmentBar.y + segmentBar.height
        width: parent.width
        vc: vc
        visible: vc.segment === HomeVC.H5Games && vc.playedViewShown
    }

    RefreshableList {
        id: gameList
        objectName: "gameList"
        y: segmentBar.y + segmentBar.height
        width: parent.width
        height: parent.height - y
        visible: vc.segment === HomeVC.MobileGames
        model: vc.gameAry
        // Qt 6.4's list views make their header in a context of its own, where a bound
        // component refuses to be made; so this file's components reach its ids unqualified.
        // qmllint disable unqualified
        header: Item {
            width: gameList.width
            height: 130
            BannerCarousel {
                objectName: "banner"
                anchors.fill: parent
                pictures: vc.bannerPictures
                onTapped: (index) => vc.bannerTapped(index)
            }
            Image {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 10
                source: Theme.picture("zbk_home_hu")
                fillMode: Image.Stretch
            }
        }
        delegate: GameRow {
            id: gameRow
            required property int index
            required property var model
            record: model.record
            objectName: "gameRow"
            onTapped: vc.rowTapped(gameRow.index)
        }
        // qmllint enable unqualified
        onRefreshRequested: vc.headerRefresh()
        onLoadMoreRequested: vc.footerRefresh()
    }

    RefreshableList {
        id: h5List
        objectName: "h5List"
        y: playedStrip.visible ? playedStrip.y + playedStrip.height : segmentBar.y + segmentBar.height
        width: parent.width
        height: parent.height - y
        visible: vc.segment === HomeVC.H5Games
        model: vc.h5Ary
        // qmllint disable unqualified
        delegate: H5GameRow {
            id: h5Row
            required property int index
            required property var model
            record: model.record
            objectName: "h5Row"
            onTapped: vc.rowTapped(h5Row.index)
            onPlayRequested: game => vc.playGame(game)
        }
        // qmllint enable unqualified
        onRefreshRequested: vc.headerRefresh()
        onLoadMoreRequested: vc.footerRefresh()
    }

    UnreachablePage {
        y: segmentBar.y + segmentBar.height
        width: parent.width
        height: parent.height - y
        shownFrom: vc.shownFrom
    }

    // The share panel and the update prompt are made the first time they show, not at
    // start-up; the panel is then kept, so it can slide away when closed.
    Loader {
        id: shareSheet
        parent: home.navigator.overlayHost ?? home
        anchors.fill: parent
        active: false
        // qmllint disable unqualified
        sourceComponent: ShareSheet {
            objectName: "shareSheet"
            sharing: vc.sharing
        }
        // qmllint enable unqualified
    }
    Connections {
        target: vc.sharing
        function onPanelShownChanged() { shareSheet.active = true }
    }
    Loader {
        parent: home.navigator.overlayHost ?? home
        anchors.fill: parent
        active: vc.versionCheck.promptShown
        // qmllint disable unqualified
        sourceComponent: UpdatePrompt {
            objectName: "updatePrompt"
            versionCheck: vc.versionCheck
        }
        // qmllint enable unqualified
    }
}
