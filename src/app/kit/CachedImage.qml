pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects

// A picture loaded by address through the disk cache, with a named placeholder shown
// while it loads, for an empty address and after a failed load; `radius` rounds it.
Item {
    id: root
    property url source
    property string placeholder: "zbk_place_head"
    property int fillMode: Image.PreserveAspectCrop
    property real radius: 0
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
        fillMode: root.fillMode
        clip: root.fillMode === Image.PreserveAspectCrop
    }

    // The software renderer has no shader effects: there the corners stay square.
    layer.enabled: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }
}
