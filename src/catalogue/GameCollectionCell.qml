import QtQuick
import Ovenda.Kit

// A grid tile with a game's icon and name, one quarter of the screen wide.
Item {
    id: tile
    property var record            // a GameModel, or null before the first
    property real screenWidth: 375
    signal tapped()
    readonly property real side: screenWidth / 4 - 30
    width: screenWidth / 4
    height: side + 5 + 20

    CachedImage {
        objectName: "icon"
        x: 10
        width: tile.side
        height: tile.side
        radius: 12
        source: tile.record ? tile.record.gameicon : ""
        placeholder: tile.record ? "zbk_place_head" : "qy_place_head"
    }
    Text {
        objectName: "name"
        y: tile.side + 5
        width: tile.width
        height: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: tile.record ? CatalogueText.shown(tile.record.gamename) : ""
        font.pixelSize: 13
        color: "#999999"
    }
    MouseArea {
        anchors.fill: parent; onClicked: tile.tapped()
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: tile.record ? CatalogueText.shown(tile.record.gamename) : ""
        Accessible.onPressAction: tile.tapped()
    }
}
