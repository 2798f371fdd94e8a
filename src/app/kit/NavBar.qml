import QtQuick
import Ovenda.Kit

// The red navigation bar: white title, a white back arrow without a title.
Rectangle {
    id: bar
    property string title
    property bool showBack: false
    signal back()

    height: Theme.navigationBarHeight
    color: Theme.brand

    Text {
        objectName: "navTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        height: 44
        width: parent.width - 120
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: bar.title
        Accessible.role: Accessible.StaticText
        Accessible.name: bar.title
        color: "white"
        font.pixelSize: 18
        font.bold: true
    }

    MouseArea {
        objectName: "navBack"
        visible: bar.showBack
        x: 0
        y: 20
        width: 50
        height: 44
        onClicked: bar.back()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("返回")
        Accessible.onPressAction: bar.back()

        Canvas {
            anchors.centerIn: parent
            width: 12
            height: 21
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "white"
                ctx.lineWidth = 2.5
                ctx.lineCap = "round"
                ctx.lineJoin = "round"
                ctx.beginPath()
                ctx.moveTo(width - 2, 2)
                ctx.lineTo(2, height / 2)
                ctx.lineTo(width - 2, height - 2)
                ctx.stroke()
            }
        }
    }
}
