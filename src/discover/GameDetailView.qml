pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue
import Ovenda.Discover

// The mobile game's detail page (GameDetailVC): header, download, screenshots and gift
// packs, drawn once the game and its packs have arrived; everything scrolls together.
Rectangle {
    id: page
    property string title: vc.title
    readonly property string offlineNotice: vc.shownFrom.notice
    required property Navigator navigator
    required property string gid
    required property string gameid
    required property string gamename
    readonly property alias vc: vc
    color: "white"

    GameDetailVC {
        id: vc
        gid: page.gid
        gameid: page.gameid
        gamename: page.gamename
        onShowImageViewer: (pictures, startIndex) => {
            const host = page.navigator.overlayHost ?? page
            viewerComponent.createObject(host, { pictures: pictures, startIndex: startIndex })
        }
    }
    Component.onCompleted: vc.viewDidLoad()

    Component {
        id: viewerComponent
        ImageViewer {
            objectName: "imageViewer"
            anchors.fill: parent
            onClosed: destroy()
        }
    }

    Text {
        objectName: "missingGame"
        visible: vc.gameMissing
        anchors.centerIn: parent
        text: qsTr("暂无游戏信息")
    Accessible.role: Accessible.StaticText
    Accessible.name: text
        font.pixelSize: 14
        color: Theme.tertiaryText
    }

    Flickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        visible: vc.built
        contentWidth: width
        contentHeight: gifts.y + gifts.height + 10
        boundsBehavior: Flickable.StopAtBounds

        CachedImage {
            objectName: "gameIcon"
            x: 10; y: 10; width: 60; height: 60
            radius: 12
            source: vc.gameModel.gameicon
            placeholder: "zbk_place_head"
        }
        Text {
            id: name
            objectName: "gameName"
            x: 75; y: 10
            // As wide as the name needs, so the badge sits right after it.
            width: Math.min(implicitWidth, page.width - x - 60)
            height: 20
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            text: CatalogueText.shown(vc.gameModel.gamename)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 14
            font.bold: true
            color: Theme.titleText
        }
        DiscountBadge {
            objectName: "discountBadge"
            x: name.x + name.width + 5; y: 10
            text: vc.discountText
            fontSize: 11
            Accessible.role: Accessible.StaticText
            Accessible.name: vc.discountText
        }
        Text {
            objectName: "genre"
            x: 75; y: 33
            width: 200; height: 18
            elide: Text.ElideRight
            text: CatalogueText.shown(vc.gameModel.genrename)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: Theme.tertiaryText
        }
        Text {
            id: description
            objectName: "description"
            x: 75; y: 55
            width: page.width - 80
            // Wrapped at characters with 1.5 points between letters, as the text is measured.
            wrapMode: Text.WrapAnywhere
            font.letterSpacing: 1.5
            text: CatalogueText.shown(vc.gameModel.gamedes)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: Theme.tertiaryText
        }
        Rectangle {
            id: download
            objectName: "downloadButton"
            x: 75; y: description.y + description.height + 5
            width: page.width - 150; height: 30
            radius: 15
            color: downloadArea.pressed ? Theme.brandDark : Theme.brand
            Image {
                x: parent.width / 2 - 30; y: 5
                width: 20; height: 20
                sourceSize.width: 40
                sourceSize.height: 40
                source: Theme.picture("zbk_home_down")
                visible: !downloadRing.visible
            }
            // In the icon's place while the game downloads.
            ProgressRing {
                id: downloadRing
                objectName: "downloadRing"
                x: parent.width / 2 - 30; y: 5
                width: 20; height: 20
                lineWidth: 2
                color: "white"
                visible: vc.download.progress >= 0
                progress: Math.max(0, vc.download.progress)
            }
            DownloadMenu {
                id: downloadMenu
                objectName: "downloadMenu"
                download: vc.download
            }
            Text {
                objectName: "downloadTitle"
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 15
                text: vc.download.title
                font.pixelSize: 14
                color: "white"
            }
            MouseArea {
                id: downloadArea; anchors.fill: parent; onClicked: vc.downGame()
                // Holding it offers to cancel the download, or to delete its file.
                onPressAndHold: if (vc.download.cancelTitle !== "") downloadMenu.popup()
                Keys.onMenuPressed: if (vc.download.cancelTitle !== "") downloadMenu.popup()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: vc.download.title
                Accessible.onPressAction: vc.downGame()
            }
        }
        Rectangle {
            id: band
            y: download.y + download.height + 10
            width: page.width; height: 10
            color: Theme.greyFill
        }
        Item {
            id: strip
            objectName: "screenshotStrip"
            y: band.y + band.height
            width: page.width
            // The phone's screen in points: the app's window is larger by its zoom.
            readonly property real zoom: (page.Window.window as Window)?.zoom ?? 1
            height: vc.screenshotStripHeight(Qt.size(page.Window.width / zoom, page.Window.height / zoom))
            readonly property real shotWidth: (width - 40) / 3
            Repeater {
                model: vc.imgAry
                CachedImage {
                    id: screenshot
                    required property int index
                    required property string modelData
                    objectName: "screenshot" + index
                    x: 10 * (index + 1) + index * strip.shotWidth
                    width: strip.shotWidth; height: strip.height
                    source: modelData
                    placeholder: "qy_place_vertical"
                    MouseArea {
                        anchors.fill: parent; onClicked: vc.tapHandle(screenshot.index)
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("截图 %1").arg(screenshot.index + 1)
                        Accessible.onPressAction: vc.tapHandle(screenshot.index)
                    }
                }
            }
        }
        Rectangle {
            id: separator
            y: strip.y + strip.height
            width: page.width; height: 0.5
            color: Theme.line
        }
        Item {
            id: gifts
            objectName: "gifts"
            y: separator.y + separator.height
            width: page.width
            height: vc.giftAry.count > 0 ? 20 + 70 * vc.giftAry.count : 0
            // The packs' list, named by its heading.
            Accessible.role: Accessible.List
            Accessible.name: giftTitle.text
            Text {
                id: giftTitle
                objectName: "giftTitle"
                visible: vc.giftAry.count > 0
                width: parent.width; height: 20
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTr("相关礼包")
                font.pixelSize: 14
                font.bold: true
                color: Theme.brand
            }
            Repeater {
                model: vc.giftAry
                GiftView {
                    id: gift
                    required property int index
                    required property var model
                    objectName: "giftRow" + index
                    y: giftTitle.height + 70 * index
                    width: page.width
                    gameicon: vc.gameModel.gameicon
                    gamename: model.gamename
                    cardname: model.cardname
                    onClaimTapped: vc.getGift(gift.index)
                }
            }
        }
    }

    UnreachablePage {
        anchors.fill: parent
        shownFrom: vc.shownFrom
    }
}
