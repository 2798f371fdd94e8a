pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit
import Ovenda.Discover

// The server-opening tab (OpenServerVC): the red top bar with the "手游" / "H5dov" switch,
// the "今日开服" / "明日开服" day bar and the list of openings.
Rectangle {
    id: servers
    objectName: "openServerView"
    property string title: qsTr("开服")
    property bool navigationBarHidden: true
    required property Navigator navigator
    readonly property alias vc: vc
    function refresh() { vc.headerRefresh() } // F5
    color: "white"

    OpenServerVC {
        id: vc
        title: servers.title
        onPushGameDetail: (gid, gameid, gamename) => servers.navigator.openGameDetail(gid, gameid, gamename)
        onPushH5GameDetail: (gamename, gid, gameid) => servers.navigator.openH5GameDetail(gamename, gid, gameid)
    }
    Component.onCompleted: vc.viewDidLoad()

    Rectangle {
        id: navView
        objectName: "navView"
        width: parent.width
        height: 64
        color: Theme.brand

        // Rounded on the two top corners only: the lower rounding lies outside the clip.
        Item {
            objectName: "catalogueSwitch"
            x: (parent.width - width) / 2
            y: 30
            width: 140
            height: 34
            clip: true
            Rectangle { width: parent.width; height: parent.height + 5; radius: 5; color: Theme.brandDark }
            Repeater {
                model: [qsTr("手游"), "H5dov"]
                delegate: Item {
                    id: catalogue
                    required property int index
                    required property string modelData
                    readonly property bool chosen: (index === 0) === (vc.plat_id === 2)
                    objectName: index === 0 ? "syBtn" : "h5Btn"
                    x: 70 * index
                    width: 70
                    height: 34
                    Rectangle {
                        visible: catalogue.chosen
                        width: parent.width
                        height: parent.height + 5
                        radius: 5
                        color: "white"
                    }
                    Rectangle { // squares the corner that meets the other button
                        visible: catalogue.chosen
                        x: catalogue.index === 0 ? parent.width - 5 : 0
                        width: 5
                        height: parent.height
                        color: "white"
                    }
                    Text {
                        anchors.centerIn: parent
                        text: catalogue.modelData
                        font.pixelSize: 13
                        color: catalogue.chosen ? Theme.brand : "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: catalogue.index === 0 ? vc.to_sy() : vc.to_h5()
                        activeFocusOnTab: true
                        Accessible.role: Accessible.PageTab
                        Accessible.name: catalogue.modelData
                        Accessible.onPressAction: catalogue.index === 0 ? vc.to_sy() : vc.to_h5()
                        Accessible.selected: catalogue.chosen
                    }
                }
            }
        }
    }

    OfflineBar {
        id: offlineBar
        y: navView.height
        text: vc.shownFrom.notice
        width: parent.width
    }

    Rectangle {
        id: dayBar
        y: offlineBar.y + offlineBar.height
        width: parent.width
        height: 50
        color: "white"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 0.5; color: Theme.line }
        Repeater {
            model: [qsTr("今日开服"), qsTr("明日开服")]
            delegate: Rectangle {
                id: day
                required property int index
                required property string modelData
                readonly property bool chosen: vc.type === index + 1
                objectName: index === 0 ? "todayBtn" : "torrBtn"
                x: index === 0 ? 30 : servers.width / 2 + 10
                y: 10
                width: (servers.width - 80) / 2
                height: 30
                radius: 5
                color: chosen ? Theme.brand : "white"
                Text {
                    anchors.centerIn: parent
                    text: day.modelData
                    font.pixelSize: 13
                    color: day.chosen ? "white" : Theme.brand
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: day.index === 0 ? vc.to_today() : vc.to_tomorrow()
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: day.modelData
                    Accessible.onPressAction: day.index === 0 ? vc.to_today() : vc.to_tomorrow()
                    Accessible.selected: day.chosen
                }
            }
        }
    }

    RefreshableList {
        objectName: "serverTableview"
        y: dayBar.y + dayBar.height
        width: parent.width
        height: parent.height - y
        complete: vc.complete
        model: vc.serverAry
        delegate: OperServerRow {
            required property int index
            required property var model
            objectName: "serverRow"
            record: model.record
            reminded: vc.remindersRevision >= 0 && vc.hasReminder(index)
            onTapped: vc.rowTapped(index)
            onBellTapped: vc.bellTapped(index)
        }
        onRefreshRequested: vc.headerRefresh()
        onLoadMoreRequested: vc.footerRefresh()
    }

    UnreachablePage {
        y: dayBar.y + dayBar.height
        width: parent.width
        height: parent.height - y
        shownFrom: vc.shownFrom
    }
}
