import QtQuick
import Ovenda.Kit

// A tile of the profile: its 50-point icon centred at the top, its title under it.
Item {
    id: tile
    property string icon
    property alias title: titleText.text
    signal clicked()

    Image {
        x: (tile.width - 50) / 2
        width: 50
        height: 50
        sourceSize.width: 100
        sourceSize.height: 100
        source: Theme.picture(tile.icon)
    }
    Text {
        id: titleText
        y: 50
        width: tile.width
        height: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        color: Theme.secondaryText
    }
    // Down to the title's foot, which a low tile on a small screen draws below its edge.
    MouseArea {
        width: tile.width
        height: Math.max(tile.height, titleText.y + titleText.height)
        onClicked: tile.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: tile.title
        Accessible.onPressAction: tile.clicked()
    }
}
