import QtQuick
import Ovenda.Kit

// A "大家都在玩" grid item, a quarter of the screen wide and 70 high: icon and name.
Item {
    id: item
    property string gameicon
    property string gamename
    signal tapped()
    height: 70

    CachedImage {
        objectName: "hotIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 50; height: 50
        radius: 5
        source: item.gameicon
        placeholder: "zbk_place_head"
    }
    Text {
        objectName: "hotName"
        y: 52
        width: item.width; height: 18
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: CatalogueText.shown(item.gamename)
        font.pixelSize: 13
        color: Theme.secondaryText
    }
    MouseArea {
        anchors.fill: parent; onClicked: item.tapped()
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: CatalogueText.shown(item.gamename)
        Accessible.onPressAction: item.tapped()
    }
}
