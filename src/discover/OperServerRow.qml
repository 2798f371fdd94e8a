import QtQuick
import Ovenda.Kit
import Ovenda.Discover

// A schedule row (OperServerCell), 70 high: icon, bold name, and at the right edge the
// opening time over "%@服"; left of the time column the bell of the opening's reminder.
Rectangle {
    id: row
    property var record // a GameModel or an H5ServerModel
    property bool reminded: false
    signal tapped()
    signal bellTapped()
    width: ListView.view ? ListView.view.width : 375
    height: 70
    color: "white"

    OperServerCell { id: cell }
    onRecordChanged: cell.show(row.record)
    Component.onCompleted: cell.show(row.record)

    MouseArea {
        anchors.fill: parent; onClicked: row.tapped()
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: CatalogueText.shown(cell.name)
        Accessible.description: cell.name === "" ? "" : qsTr("%1，%2").arg(CatalogueText.shown(cell.serverText)).arg(cell.timeText)
        Accessible.onPressAction: row.tapped()

        // Inside the row's item, so that screen readers find it in the row; it overlaps
        // nothing drawn after the row's item.
        Item {
            objectName: "bell"
            x: row.width - 118
            width: 36
            height: row.height
            Image {
                objectName: "bellImage"
                x: 8; y: 25; width: 20; height: 20
                sourceSize.width: 40
                sourceSize.height: 40
                source: Theme.picture(row.reminded ? "zbk_server_bell_on" : "zbk_server_bell")
            }
            MouseArea {
                anchors.fill: parent; onClicked: row.bellTapped()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                // Named by the opening it is for: a game may open several servers in one list.
                Accessible.name: (row.reminded ? qsTr("取消开服提醒 %1") : qsTr("开服提醒 %1"))
                                 .arg(CatalogueText.shown(cell.name) + " " + CatalogueText.shown(cell.serverText))
                Accessible.onPressAction: row.bellTapped()
            }
        }
    }

    CachedImage {
        objectName: "icon"
        x: 10; y: 10; width: 50; height: 50
        radius: 12
        source: cell.icon
        placeholder: cell.hasRecord ? "zbk_place_head" : "qy_place_head"
    }
    Text {
        objectName: "name"
        x: 65; y: 20
        width: row.width - 220
        height: 30
        elide: Text.ElideRight
        text: CatalogueText.shown(cell.name)
        font.pixelSize: 14
        font.bold: true
        color: Theme.titleText
    }
    Text {
        objectName: "time"
        x: row.width - 80; y: 15
        width: 70
        horizontalAlignment: Text.AlignRight
        text: cell.timeText
        font.pixelSize: 14
        color: Theme.brand
    }
    Text {
        objectName: "server"
        x: row.width - 80; y: 37
        width: 70
        horizontalAlignment: Text.AlignRight
        // A long server name is drawn smaller before it is cut, and then cut at its end.
        elide: Text.ElideRight
        text: CatalogueText.shown(cell.serverText)
        font.pixelSize: 14
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        color: Theme.secondaryText
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 0.5; color: Theme.line }
}
