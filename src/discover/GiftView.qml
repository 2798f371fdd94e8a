import QtQuick
import Ovenda.Kit
import Ovenda.Home

// One "相关礼包" row, 70 high: the game's icon, the pack's game name and title, and "领取".
Rectangle {
    id: row
    property string gameicon       // the page's game, not the pack's
    property string gamename
    property string cardname
    signal claimTapped()
    height: 70
    color: "white"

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
        text: row.gamename
        font.pixelSize: 14
        font.bold: true
        color: Theme.titleText
    }
    Text {
        objectName: "giftCardName"
        x: 70; y: 40
        width: row.width - 130; height: 20
        elide: Text.ElideRight
        text: row.cardname
        font.pixelSize: 14
        color: Theme.tertiaryText
    }
    RoundButton {
        objectName: "claimButton"
        x: row.width - 60; y: 10
        title: "领取"
        titleSize: 13
        onClicked: row.claimTapped()
    }
    Rectangle {
        x: 10; y: row.height - 0.5
        width: row.width - 20; height: 0.5
        color: Theme.line
    }
}
