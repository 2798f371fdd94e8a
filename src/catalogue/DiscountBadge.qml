import QtQuick
import Ovenda.Kit

// "%@折" in white on the brand colour, 50 × 20, corner radius 10.
Rectangle {
    property alias text: label.text
    property alias fontSize: label.font.pixelSize
    width: 50
    height: 20
    radius: 10
    color: Theme.brand
    Text {
        id: label
        objectName: "discount"
        anchors.centerIn: parent
        // A translation may be longer than "3.5折" ("65% off"): it shrinks to fit the badge.
        width: parent.width - 6
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        color: "white"
        font.pixelSize: 12
    }
}
