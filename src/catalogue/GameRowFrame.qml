import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue

// What every 80-point game row shows alike: icon, name, a second line that the kind of
// row brings, description, discount badge, the round button and, unless left out, the
// separator. The kinds (GameRow, H5GameRow) give their cell, their second line, their
// button and how much room the texts leave on the right.
Rectangle {
    id: row
    property var record                   // a GameModel
    property GameRowCell cell: null
    // Right of the name and the description; the badge starts 5 points after them.
    property real textsRightMargin: 130
    property bool separatorShown: true
    property string buttonTitle
    property real buttonProgress: -1      // a download's, from 0 to 1; -1 for none
    property string buttonName            // the button's objectName
    default property alias secondLine: secondLineHolder.data
    property string secondLineSpoken // what the second line says, for screen readers
    signal tapped()
    signal buttonClicked()
    signal buttonHeld() // a long press on the button, or the menu key on it
    // What screen readers hear for the row: the game's name, then its second line, discount
    // and description.
    readonly property string accessibleDescription: {
        if (!row.cell)
            return ""
        const game = row.cell.gameModel
        const parts = [row.secondLineSpoken]
        if (game.app_discount)
            parts.push(row.cell.discountText)
        parts.push(CatalogueText.shown(game.gamedes))
        return parts.filter(part => part !== "").join(qsTr("，"))
    }
    width: ListView.view ? ListView.view.width : 375
    height: 80
    color: "white"

    Binding {
        target: row.cell
        property: "gameModel"
        value: row.record
        when: row.cell !== null && row.record !== undefined && row.record !== null
    }

    MouseArea {
        anchors.fill: parent; onClicked: row.tapped()
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: row.cell ? CatalogueText.shown(row.cell.gameModel.gamename) : ""
        Accessible.description: row.accessibleDescription
        Accessible.onPressAction: row.tapped()

        // Inside the row's item, so that screen readers find it in the row; it overlaps
        // nothing drawn after the row's item.
        RoundButton {
            objectName: row.buttonName
            x: row.width - 65
            y: 15
            title: row.buttonTitle
            accessibleName: qsTr("%1 %2").arg(row.buttonTitle).arg(row.cell ? CatalogueText.shown(row.cell.gameModel.gamename) : "")
            progress: row.buttonProgress
            onClicked: row.buttonClicked()
            onHeld: row.buttonHeld()
        }
    }

    CachedImage {
        objectName: "icon"
        x: 10; y: 10; width: 60; height: 60
        radius: 12
        source: row.cell ? row.cell.gameModel.gameicon : ""
        placeholder: row.cell && row.cell.hasRecord ? "zbk_place_head" : "qy_place_head"
    }
    Text {
        objectName: "name"
        x: 80; y: 10
        width: row.width - 80 - row.textsRightMargin
        elide: Text.ElideRight
        text: row.cell ? CatalogueText.shown(row.cell.gameModel.gamename) : ""
        font.pixelSize: 14
        font.bold: true
        color: "#1b1b1b"
    }
    Item {
        id: secondLineHolder
        x: 80; y: 33
    }
    Text {
        objectName: "description"
        x: 80; y: 54
        width: row.width - 80 - row.textsRightMargin
        elide: Text.ElideRight
        maximumLineCount: 1
        text: row.cell ? CatalogueText.shown(row.cell.gameModel.gamedes) : ""
        font.pixelSize: 12
        color: "#999999"
    }
    DiscountBadge {
        x: row.width - row.textsRightMargin + 5
        y: 30
        text: row.cell ? row.cell.discountText : ""
    }
    Rectangle {
        visible: row.separatorShown
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        color: "#e8e8e8"
    }
}
