import QtQuick

// A picture cut to a rounded shape with an optional ring along its edge; outside the rounding
// whatever lies behind shows, a picture as well as a colour. Cut on a Canvas, which draws on
// every scene graph backend: a shader mask draws nothing on the software one. The canvas
// loads the picture itself (an Image item handed to drawImage may give it no pixels yet).
// For a single picture, not for lists: each one is painted into a canvas of its own.
Item {
    id: root
    property url source
    property real radius: 0
    property real borderWidth: 0
    property color borderColor: "transparent"

    Canvas {
        id: canvas
        objectName: "roundPicture"
        anchors.fill: parent
        property string loading
        function load() {
            if (loading !== "")
                unloadImage(loading);
            loading = String(root.source);
            if (loading !== "")
                loadImage(loading);
            requestPaint();
        }
        Component.onCompleted: load()
        Connections {
            target: root
            function onSourceChanged() { canvas.load(); }
        }
        onImageLoaded: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const context = getContext("2d");
            context.reset();
            if (loading === "" || !isImageLoaded(loading))
                return;
            const r = Math.min(root.radius, width / 2, height / 2);
            context.beginPath();
            context.roundedRect(0, 0, width, height, r, r);
            context.clip();
            context.drawImage(loading, 0, 0, width, height);
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: root.borderWidth > 0
        radius: root.radius
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.borderColor
    }
}
