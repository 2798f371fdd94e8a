import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The 80-point row of an H5 game (H5GameCell): icon, name, platform line, description,
// discount badge and "开始", which asks the screen to play the row's game.
Rectangle {
    id: row
    property var record            // a GameModel
    signal tapped()
    signal playRequested(var game) // a GameModel
    width: ListView.view ? ListView.view.width : 375
    height: 80
    color: "white"

    H5GameCell {
        id: cell
        onPlayRequested: game => row.playRequested(game)
    }

    Binding {
        target: cell
        property: "gameModel"
        value: row.record
        when: row.record !== undefined && row.record !== null
    }

    MouseArea { anchors.fill: parent; onClicked: row.tapped() }

    CachedImage {
        objectName: "icon"
        x: 10; y: 10; width: 60; height: 60
        radius: 12
        source: cell.gameModel.gameicon
        placeholder: cell.hasRecord ? "zbk_place_head" : "qy_place_head"
    }
    Text {
        objectName: "name"
        x: 80; y: 10
        width: row.width - 80 - 125
        elide: Text.ElideRight
        text: cell.gameModel.gamename
        font.pixelSize: 14
        font.bold: true
        color: "#1b1b1b"
    }
    Text {
        objectName: "platformLine"
        x: 80; y: 33
        text: cell.platformLine
        font.pixelSize: 12
        color: "#999999"
    }
    Text {
        objectName: "description"
        x: 80; y: 54
        width: row.width - 80 - 125
        elide: Text.ElideRight
        maximumLineCount: 1
        text: cell.gameModel.gamedes
        font.pixelSize: 12
        color: "#999999"
    }
    DiscountBadge {
        x: row.width - 120
        y: 30
        text: cell.discountText
    }
    RoundButton {
        objectName: "startButton"
        x: row.width - 65
        y: 15
        title: "开始"
        onClicked: cell.startTapped()
    }
}
