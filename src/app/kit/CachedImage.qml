pragma ComponentBehavior: Bound
import QtQuick

// A picture loaded by address through the disk cache, with a named placeholder shown
// while it loads, for an empty address and after a failed load; `radius` rounds it. Pictures
// are decoded off the GUI thread at twice their size in points, not at the size they come in.
Item {
    id: root
    property url source
    property string placeholder: "zbk_place_head"
    property int fillMode: Image.PreserveAspectCrop
    property real radius: 0
    property color cornerColor: "white" // what lies behind the picture, drawn over its corners
    readonly property int status: picture.status
    readonly property bool showingPlaceholder: picture.status !== Image.Ready

    Image {
        objectName: "placeholder"
        anchors.fill: parent
        visible: root.showingPlaceholder
        source: Theme.picture(root.placeholder)
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        source: root.source
        asynchronous: true
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: root.fillMode
        clip: root.fillMode === Image.PreserveAspectCrop
    }

    // Rounded by covering the corners with the colour behind: the ring's inner edge has
    // exactly `radius`. Unlike a mask, it needs no offscreen layer per picture, so a list of
    // them scrolls without one, and it rounds on the software renderer too.
    Rectangle {
        objectName: "corners"
        readonly property real ring: Math.ceil(root.radius * 0.3) + 1
        visible: root.radius > 0
        x: -ring
        y: -ring
        width: root.width + 2 * ring
        height: root.height + 2 * ring
        radius: root.radius + ring
        color: "transparent"
        border.width: ring
        border.color: root.cornerColor
    }
}
