pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue
import Ovenda.Account

// "游戏礼包" (GetGiftVC): the search bar under the navigation bar, then the gift-pack rows,
// pulled down to refresh and up for the next page.
Rectangle {
    id: page
    objectName: "getGiftView"
    property string title: vc.title
    readonly property string offlineNotice: vc.shownFrom.notice
    required property Navigator navigator
    readonly property alias vc: vc
    function refresh() { vc.headerRefresh() } // F5
    readonly property var inputMethod: Qt.inputMethod // untyped: Qt does not describe its type to tools
    color: "white"

    GetGiftVC { id: vc }
    Component.onCompleted: vc.viewDidLoad()

    function search(text: string) {
        page.inputMethod.hide()
        vc.searchClick(text)
    }

    Item {
        id: searchBar
        width: page.width
        height: 60
        SearchBox {
            id: searchBox
            x: 30; y: 10
            width: parent.width - 60
            onSearched: (text) => page.search(text)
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
            claimSubject: CatalogueText.shown(model.gamename) + " " + CatalogueText.shown(model.cardname)
            onClaimTapped: vc.get(giftRow.index)
        }
        onRefreshRequested: vc.headerRefresh()
        onLoadMoreRequested: vc.footerRefresh()
    }

    UnreachablePage {
        y: searchBar.height
        width: page.width
        height: page.height - y
        shownFrom: vc.shownFrom
    }
}
