import QtQuick
import QtQuick.Controls.Basic

// A one-line field without a frame. A secret one is masked and carries a small eye that
// shows the text until it is tapped again.
Item {
    id: field
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias inputMethodHints: input.inputMethodHints
    property bool secret: false
    property bool revealed: false
    property color textColor: "#333333"
    property real fontSize: 13
    property string accessibleName: placeholderText // what screen readers call the field
    readonly property bool masked: input.echoMode === TextInput.Password
    signal edited(string text)

    TextField {
        id: input
        objectName: "input"
        width: field.width - (field.secret ? eye.width : 0)
        height: field.height
        padding: 0
        background: null
        color: field.textColor
        placeholderTextColor: "#aaaaaa"
        font.pixelSize: field.fontSize
        verticalAlignment: TextInput.AlignVCenter
        echoMode: field.secret && !field.revealed ? TextInput.Password : TextInput.Normal
        onTextEdited: field.edited(text)
        Accessible.name: field.accessibleName
    }

    MouseArea {
        id: eye
        objectName: "eye"
        visible: field.secret
        anchors.right: parent.right
        width: 30
        height: parent.height
        onClicked: field.revealed = !field.revealed
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        // Named with its field: a form may hold two secrets, a password and its repetition.
        Accessible.name: (field.revealed ? qsTr("隐藏 %1") : qsTr("显示 %1")).arg(field.accessibleName)
        Accessible.onPressAction: field.revealed = !field.revealed

        Canvas {
            id: eyeDrawing
            anchors.centerIn: parent
            width: 18
            height: 12
            readonly property bool open: field.revealed
            onOpenChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "#999999"
                ctx.fillStyle = "#999999"
                ctx.lineWidth = 1.2
                ctx.beginPath()
                ctx.moveTo(1, height / 2)
                ctx.quadraticCurveTo(width / 2, -height / 3, width - 1, height / 2)
                ctx.quadraticCurveTo(width / 2, height * 4 / 3, 1, height / 2)
                ctx.stroke()
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, 2.5, 0, 2 * Math.PI)
                ctx.fill()
                if (!open) {
                    ctx.beginPath()
                    ctx.moveTo(2, height - 1)
                    ctx.lineTo(width - 2, 1)
                    ctx.stroke()
                }
            }
        }
    }
}
