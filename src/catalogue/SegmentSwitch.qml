pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit

// A two-part switch in the brand colour: the selected part filled, the other outlined.
Rectangle {
    id: control
    property var items: []
    property int currentIndex: 0
    signal activated(int index)
    width: 200
    height: 29
    radius: 4
    border.width: 1
    border.color: Theme.brand
    color: "white"
    clip: true

    Row {
        anchors.fill: parent
        Repeater {
            model: control.items
            delegate: Rectangle {
                id: segment
                required property int index
                required property string modelData
                objectName: "segment" + index
                width: control.width / control.items.length
                height: control.height
                radius: 4
                color: index === control.currentIndex ? Theme.brand : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: segment.modelData
                    font.pixelSize: 13
                    color: segment.index === control.currentIndex ? "white" : Theme.brand
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (segment.index !== control.currentIndex) control.activated(segment.index)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: segment.modelData
                    Accessible.onPressAction: if (segment.index !== control.currentIndex) control.activated(segment.index)
                    Accessible.selected: segment.index === control.currentIndex
                }
            }
        }
    }
}
