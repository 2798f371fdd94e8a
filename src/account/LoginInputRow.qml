import QtQuick
import Ovenda.Kit

// A white rounded row of the login screen: its icon, then its field to the row's end.
Rectangle {
    id: row
    property string icon
    property alias field: field
    height: 40
    radius: 20
    color: "white"

    Image {
        x: 10
        y: 10
        width: 20
        height: 20
        sourceSize.width: 40
        sourceSize.height: 40
        source: Theme.picture(row.icon)
    }
    SecretField {
        id: field
        x: 40
        width: row.width - 40 - (secret ? 10 : 20)
        height: row.height
    }
}
