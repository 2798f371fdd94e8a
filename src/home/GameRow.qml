import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The 80-point row of a mobile game (GameCell): icon, name, genre, first-release tag,
// description, discount badge and "下载".
Rectangle {
    id: row
    property var record            // a GameModel
    signal tapped()
    width: ListView.view ? ListView.view.width : 375
    height: 80
    color: "white"

    GameCell {
        id: cell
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
        id: name
        objectName: "name"
        x: 80; y: 10
        width: row.width - 80 - 130
        elide: Text.ElideRight
        text: cell.gameModel.gamename
        font.pixelSize: 14
        font.bold: true
        color: "#1b1b1b"
    }
    Row {
        x: 80; y: 33
        spacing: 6
        Text {
            objectName: "genre"
            text: cell.gameModel.genre_name
            font.pixelSize: 12
            color: "#999999"
        }
        Rectangle {
            objectName: "shoufaTag"
            visible: cell.shoufaVisible
            width: tag.implicitWidth + 10
            height: 14
            radius: 6
            border.width: 1
            border.color: "#613af9"
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: tag
                anchors.centerIn: parent
                text: cell.gameModel.shoufa
                font.pixelSize: 9
                color: "#613af9"
            }
        }
    }
    Text {
        objectName: "description"
        x: 80; y: 54
        width: row.width - 80 - 130
        elide: Text.ElideRight
        maximumLineCount: 1
        text: cell.gameModel.gamedes
        font.pixelSize: 12
        color: "#999999"
    }
    DiscountBadge {
        x: row.width - 125
        y: 30
        text: cell.discountText
    }
    RoundButton {
        objectName: "downloadButton"
        x: row.width - 65
        y: 15
        title: "下载"
        onClicked: cell.downloadTapped()
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        color: "#e8e8e8"
    }
}
