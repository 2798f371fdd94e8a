pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue
import Ovenda.Home

// The H5 game's detail page (H5GameDetailVC): header, description, "开始玩" and the
// "大家都在玩" grid, four to a row, drawn once both replies have arrived.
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

    H5GameDetailVC {
        id: vc
        gid: page.gid
        gameid: page.gameid
        gamename: page.gamename
        onPushPlayer: game => page.navigator.pushPlayer(game)
        onPresentPlayer: game => page.navigator.presentPlayer(game)
    }
    Component.onCompleted: vc.viewDidLoad()

    Flickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        visible: vc.built
        contentWidth: width
        contentHeight: grid.y + grid.height
        boundsBehavior: Flickable.StopAtBounds

        CachedImage {
            id: icon
            objectName: "gameIcon"
            x: 10; y: 10; width: 60; height: 60
            radius: 12
            source: vc.gameModel.gameicon
            placeholder: "zbk_place_head"
        }
        Text {
            id: name
            objectName: "gameName"
            x: 80; y: 10
            width: Math.min(implicitWidth, page.width - x - 65)
            wrapMode: Text.WrapAnywhere
            font.letterSpacing: 1.5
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
            Accessible.role: Accessible.StaticText
            Accessible.name: vc.discountText
        }
        Text {
            id: genreLine
            objectName: "genreLine"
            x: 80; y: Math.max(name.y + name.height, 30) + 8
            width: page.width - 90
            elide: Text.ElideRight
            text: qsTr("%1 | 即点即玩").arg(CatalogueText.shown(vc.gameModel.genrename))
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: Theme.tertiaryText
        }
        Text {
            id: description
            objectName: "description"
            x: 10; y: Math.max(icon.y + icon.height, genreLine.y + genreLine.height) + 10
            width: page.width - 20
            wrapMode: Text.WrapAnywhere
            font.letterSpacing: 1.5
            text: CatalogueText.shown(vc.gameModel.gamedes)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: Theme.tertiaryText
        }
        Rectangle {
            id: start
            objectName: "startButton"
            anchors.horizontalCenter: parent.horizontalCenter
            y: description.y + description.height + 10
            width: page.width - 150; height: 34
            radius: 17
            border.width: 1
            border.color: Theme.brand
            color: startArea.pressed ? "#fff0f0" : "white"
            Text {
                anchors.centerIn: parent
                text: qsTr("开始玩")
                font.pixelSize: 15
                color: Theme.brand
            }
            MouseArea {
                id: startArea; anchors.fill: parent; onClicked: vc.startGame()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("开始玩")
                Accessible.onPressAction: vc.startGame()
            }
        }
        Rectangle {
            id: band
            y: start.y + start.height + 10
            width: page.width; height: 10
            color: Theme.greyFill
        }
        Text {
            id: heading
            x: 10; y: band.y + band.height
            height: 36
            verticalAlignment: Text.AlignVCenter
            text: qsTr("大家都在玩")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 14
            color: Theme.secondaryText
        }
        Item {
            id: grid
            objectName: "hotGrid"
            y: heading.y + heading.height
            width: page.width
            height: Math.ceil(vc.hotAry.count / 4) * 70
            Accessible.role: Accessible.List
            Accessible.name: heading.text
            Repeater {
                model: vc.hotAry
                HotGameItem {
                    id: hotItem
                    required property int index
                    required property var model
                    objectName: "hotItem" + index
                    x: (index % 4) * (grid.width / 4)
                    y: Math.floor(index / 4) * 70
                    width: grid.width / 4
                    gameicon: model.gameicon
                    gamename: model.gamename
                    onTapped: vc.hotGameTapped(hotItem.index)
                }
            }
        }
    }

    UnreachablePage {
        anchors.fill: parent
        shownFrom: vc.shownFrom
    }
}
