import QtQuick
import Ovenda.Kit

// A row of the profile's menu card: icon, title, an optional detail text, the chevron and
// the hairline under it.
Rectangle {
    id: row
    property string icon
    property alias title: titleText.text
    property alias detail: detailText.text
    signal clicked()
    height: 40
    color: "white"

    Image {
        x: 10
        y: (row.height - 20) / 2
        width: 20
        height: 20
        sourceSize.width: 40
        sourceSize.height: 40
        source: Theme.picture(row.icon)
    }
    Text {
        id: titleText
        x: 40
        height: row.height
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 15
        color: Theme.secondaryText
    }
    Text {
        id: detailText
        objectName: "detail"
        x: 120
        width: 200
        height: row.height
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        color: Theme.secondaryText
    }
    Image {
        x: row.width - 30
        y: (row.height - 20) / 2
        width: 20
        height: 20
        sourceSize.width: 40
        sourceSize.height: 40
        source: Theme.picture("zbk_right")
    }
    Rectangle {
        x: 10
        y: row.height - 0.5
        width: row.width - 20
        height: 0.5
        color: Theme.line
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: row.title
        Accessible.onPressAction: row.clicked()
        Accessible.description: row.detail
    }
}
