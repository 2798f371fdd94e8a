import QtQuick
import Ovenda.Kit
import Ovenda.Account

// Changing the password (ChangePsdVC): current, new and repeated password in the bordered
// box, and "提交".
Rectangle {
    id: page
    objectName: "changePsdView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    color: "white"

    ChangePsdVC {
        id: vc
        onPop: page.navigator.close(page)
    }

    KeyboardAvoidingFlickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: submit.y + submit.height + 20

        FormBox {
            id: box
            objectName: "formBox"
            x: 20
            y: 20
            width: page.width - 40

            FormRow {
                objectName: "psdText1"
                width: box.width
                height: box.rowHeight
                fieldWidth: box.width - 80
                label: qsTr("当前密码：")
                field.placeholderText: qsTr("请输入当前密码")
                field.secret: true
                field.text: vc.psdText1
                field.onEdited: text => vc.psdText1 = text
            }
            FormRow {
                objectName: "psdText2"
                y: box.rowHeight
                width: box.width
                height: box.rowHeight
                fieldWidth: box.width - 80
                label: qsTr("新密码：")
                field.placeholderText: qsTr("请输入您的新密码")
                field.secret: true
                field.text: vc.psdText2
                field.onEdited: text => vc.psdText2 = text
            }
            FormRow {
                objectName: "psdText3"
                y: box.rowHeight * 2
                width: box.width
                height: box.rowHeight
                fieldWidth: box.width - 80
                label: qsTr("再次确认：")
                field.placeholderText: qsTr("请输入再次输入您的新密码")
                field.secret: true
                field.text: vc.psdText3
                field.onEdited: text => vc.psdText3 = text
            }
        }

        MainButton {
            id: submit
            objectName: "submitButton"
            x: 30
            y: box.y + box.height + 20
            width: page.width - 60
            title: qsTr("提交")
            busy: vc.busy
            onClicked: vc.change()
        }
    }
}
