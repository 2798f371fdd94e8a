import QtQuick
import Ovenda.Kit

// A tile of the letter and genre panels: #999999 title and border on white, or white on
// #ffaa2b while it is the one chosen.
Rectangle {
    id: tile
    property string title
    property string shownTitle: CatalogueText.shown(title) // the catalogue's text, unless told otherwise
    property bool chosen: false
    signal clicked()
    radius: 3
    border.width: 1
    border.color: chosen ? Theme.selection : Theme.tertiaryText
    color: chosen ? Theme.selection : "white"

    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: tile.shownTitle
        font.pixelSize: 13
        color: tile.chosen ? "white" : Theme.tertiaryText
    }
    MouseArea {
        anchors.fill: parent; onClicked: tile.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.RadioButton
        Accessible.name: tile.shownTitle
        Accessible.onPressAction: tile.clicked()
        Accessible.checked: tile.chosen
    }
}
