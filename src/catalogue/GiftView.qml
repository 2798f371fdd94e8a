import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue

// One gift-pack row: the game's icon, the pack's game name and title, and "领取". The detail
// page's rows are 70 high with a bold name; the gift list's 80, its hairline where a 70-high
// row would end.
Rectangle {
    id: row
    property string gameicon
    property string gamename
    property string cardname
    property bool boldName: true
    property int cardnameSize: 14
    property color cardnameColor: Theme.tertiaryText
    property real lineY: height - 0.5
    // What "领取" is heard to claim: the pack, or with the game where packs of several games
    // share a list.
    property string claimSubject: CatalogueText.shown(row.cardname)
    signal claimTapped()
    height: 70
    color: "white"
    Accessible.role: Accessible.ListItem
    Accessible.name: CatalogueText.shown(row.cardname)
    Accessible.description: CatalogueText.shown(row.gamename)

    CachedImage {
        objectName: "giftIcon"
        x: 10; y: 10; width: 50; height: 50
        radius: 12
        source: row.gameicon
        placeholder: "qy_place_head"
    }
    Text {
        objectName: "giftGameName"
        x: 70; y: 10
        width: row.width - 130; height: 20
        elide: Text.ElideRight
        text: CatalogueText.shown(row.gamename)
        font.pixelSize: 14
        font.bold: row.boldName
        color: Theme.titleText
    }
    Text {
        objectName: "giftCardName"
        x: 70; y: 40
        width: row.width - 130; height: 20
        elide: Text.ElideRight
        text: CatalogueText.shown(row.cardname)
        font.pixelSize: row.cardnameSize
        color: row.cardnameColor
    }
    RoundButton {
        objectName: "claimButton"
        x: row.width - 60; y: 10
        title: qsTr("领取")
        titleSize: 13
        accessibleName: qsTr("领取 %1").arg(row.claimSubject)
        onClicked: row.claimTapped()
    }
    Rectangle {
        x: 10; y: row.lineY
        width: row.width - 20; height: 0.5
        color: Theme.line
    }
}
