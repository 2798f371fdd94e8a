pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Ovenda.Kit
import Ovenda.Discover
import Ovenda.Account

// "游戏礼包" (GetGiftVC): the search bar under the navigation bar, then the gift-pack rows,
// pulled down to refresh and up for the next page.
Rectangle {
    id: page
    objectName: "getGiftView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    readonly property var inputMethod: Qt.inputMethod // untyped: Qt does not describe its type to tools
    color: "white"

    GetGiftVC { id: vc }
    Component.onCompleted: vc.viewDidLoad()

    function search() {
        searchText.focus = false
        page.inputMethod.hide()
        vc.searchClick(searchText.text)
    }

    Item {
        id: searchBar
        width: page.width
        height: 60
        Rectangle {
            objectName: "searchBox"
            x: 30; y: 10
            width: parent.width - 60; height: 30
            radius: 15
            color: Theme.greyFill
            TextField {
                id: searchText
                objectName: "searchText"
                x: 10
                width: parent.width - 40; height: parent.height
                padding: 0
                verticalAlignment: TextInput.AlignVCenter
                background: null
                placeholderText: "请输入搜索内容"
                placeholderTextColor: Theme.tertiaryText
                font.pixelSize: 13
                color: Theme.titleText
                EnterKey.type: Qt.EnterKeySearch
                onAccepted: page.search()
            }
            Rectangle {
                objectName: "searchButton"
                x: parent.width - 40
                width: 40; height: 30
                radius: 15
                color: Theme.brand
                // The box's round end on the right only; the left edge meets the field square.
                Rectangle { width: 15; height: parent.height; color: Theme.brand }
                Image {
                    anchors.centerIn: parent
                    width: 20; height: 20
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: Theme.picture("zbk_mine_search")
                }
                MouseArea { anchors.fill: parent; onClicked: page.search() }
            }
        }
        Rectangle {
            y: 50
            width: parent.width; height: 10
            color: Theme.greyFill
        }
    }

    RefreshableList {
        id: giftTableview
        objectName: "giftTableview"
        y: searchBar.height
        width: page.width
        height: page.height - y
        model: vc.giftAry
        delegate: GiftView {
            id: giftRow
            required property int index
            required property var model
            objectName: "giftRow" + index
            width: giftTableview.width
            height: 80
            lineY: 69.5
            boldName: false
            cardnameSize: 13
            cardnameColor: Theme.secondaryText
            gameicon: model.gameicon
            gamename: model.gamename
            cardname: model.cardname
            onClaimTapped: vc.get(giftRow.index)
        }
        onRefreshRequested: vc.headerRefresh()
        onLoadMoreRequested: vc.footerRefresh()
    }
}
