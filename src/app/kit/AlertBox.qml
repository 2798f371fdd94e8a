import QtQuick
import Ovenda.Kit

// An alert with one or two actions in the order given, over a dimmed screen. It takes the
// keyboard focus (on its last action, the one it stresses) and gives it back when it goes;
// screen readers hear its title and message as it appears.
Rectangle {
    id: alert
    objectName: "alert"
    visible: OverlayCenter.alertVisible
    color: Qt.rgba(0, 0, 0, 0.4)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: OverlayCenter.alertTitle.length > 0 ? OverlayCenter.alertTitle : OverlayCenter.alertMessage
    Accessible.description: OverlayCenter.alertMessage

    // The control focused last before the alert, to have the focus again after it.
    property Item returnFocus: null
    Connections {
        target: alert.Window.window
        function onActiveFocusItemChanged() {
            const item = alert.Window.window.activeFocusItem
            if (!OverlayCenter.alertVisible && item && item.activeFocusOnTab)
                alert.returnFocus = item
        }
    }
    Timer { id: actionsBuilt; interval: 0; onTriggered: alert.takeFocus() } // once its buttons are made
    function takeFocus() {
        const last = actionRow.children[OverlayCenter.alertActions.length - 1]
        if (last)
            last.button.forceActiveFocus(Qt.OtherFocusReason)
    }
    Connections {
        target: OverlayCenter
        function onAlertChanged() {
            if (!OverlayCenter.alertVisible) {
                if (alert.returnFocus)
                    alert.returnFocus.forceActiveFocus(Qt.OtherFocusReason)
                return
            }
            actionsBuilt.restart()
            OverlayCenter.announce(alert)
        }
    }

    MouseArea { anchors.fill: parent; Accessible.ignored: true } // the alert is modal

    Rectangle {
        anchors.centerIn: parent
        width: 270
        height: content.height + 44
        radius: 12
        color: "#f7f7f7"

        Column {
            id: content
            width: parent.width
            topPadding: 20
            bottomPadding: 20
            spacing: 4
            Text {
                objectName: "alertTitle"
                width: parent.width - 32
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: OverlayCenter.alertTitle
                visible: text.length > 0
                font.pixelSize: 17
                font.bold: true
                color: "black"
            }
            Text {
                objectName: "alertMessage"
                width: parent.width - 32
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: OverlayCenter.alertMessage
                visible: text.length > 0
                font.pixelSize: 13
                color: "black"
            }
        }
        Rectangle {
            y: content.height
            width: parent.width
            height: 1
            color: "#dbdbdb"
        }
        Row {
            id: actionRow
            y: content.height + 1
            Repeater {
                model: OverlayCenter.alertActions
                delegate: Item {
                    id: action
                    required property int index
                    required property string modelData
                    readonly property alias button: area
                    width: 270 / OverlayCenter.alertActions.length
                    height: 43
                    Rectangle {
                        visible: action.index > 0
                        width: 1
                        height: parent.height
                        color: "#dbdbdb"
                    }
                    Text {
                        anchors.centerIn: parent
                        text: action.modelData
                        color: "#007aff"
                        font.pixelSize: 17
                        font.bold: action.index === OverlayCenter.alertActions.length - 1 && action.index > 0
                    }
                    MouseArea {
                        id: area
                        objectName: "alertAction" + action.index
                        anchors.fill: parent
                        onClicked: OverlayCenter.chooseAlertAction(action.index)
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: action.modelData
                        Accessible.onPressAction: OverlayCenter.chooseAlertAction(action.index)
                    }
                }
            }
        }
    }
}
