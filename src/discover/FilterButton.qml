import QtQuick
import Ovenda.Kit

// A button of the search filter bar, 60 by 25: its title in the brand colour while active,
// and, for the drop-down filters, an arrow near the right edge with the title inset 10.
Item {
    id: button
    property string title
    property bool active: false
    property bool hasArrow: false
    signal clicked()
    width: 60
    height: 25

    // A title too wide to sit centred clear of the arrow gets the room left of the arrow,
    // drawn smaller as far as 10 points; it never runs under the arrow.
    TextMetrics {
        id: titleSize
        font.pixelSize: 13
        text: button.title
    }
    Text {
        objectName: "title"
        readonly property real centredWidth: button.hasArrow ? button.width - 10 : button.width
        readonly property real roomLeftOfArrow: button.hasArrow ? button.width - 13 : button.width
        width: (centredWidth + titleSize.advanceWidth) / 2 <= roomLeftOfArrow ? centredWidth : roomLeftOfArrow
        height: button.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: button.title
        font.pixelSize: 13
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        elide: Text.ElideRight
        color: button.active ? Theme.brand : Theme.secondaryText
    }
    Image {
        objectName: "arrow"
        visible: button.hasArrow
        x: button.width - 12
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 3
        sourceSize.width: 16
        sourceSize.height: 6
        source: Theme.picture(button.active ? "zbk_search_down" : "zbk_search_down_black")
    }
    MouseArea {
        anchors.fill: parent; onClicked: button.clicked()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: button.title
        Accessible.onPressAction: button.clicked()
        Accessible.checked: button.active
    }
}
