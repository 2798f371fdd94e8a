import QtQuick
import Ovenda.Kit
import Ovenda.Account

// Password recovery (ForgetPsdVC): the hint, the account, code and new-password rows in
// the bordered box with the code button, and "重置密码".
Rectangle {
    id: page
    objectName: "forgetPsdView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    color: "white"

    ForgetPsdVC {
        id: vc
        onPop: page.navigator.close(page)
    }

    KeyboardAvoidingFlickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: submit.y + submit.height + 20

        Text {
            x: 10
            y: 10
            width: page.width - 20
            height: 20
            verticalAlignment: Text.AlignVCenter
            text: qsTr("tips：只有绑定手机号的账号才可以找回密码哦！")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: Theme.brand
            elide: Text.ElideRight
        }

        FormBox {
            id: box
            objectName: "formBox"
            x: 20
            y: 40
            width: page.width - 40

            FormRow {
                objectName: "accTextField"
                width: box.width
                height: box.rowHeight
                fieldWidth: box.width - 80
                label: qsTr("您的账号：")
                field.placeholderText: qsTr("请输入您的用户名")
                field.inputMethodHints: Qt.ImhPreferLatin | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                field.text: vc.accTextField
                field.onEdited: text => vc.accTextField = text
            }
            FormRow {
                objectName: "codeTextField"
                y: box.rowHeight
                width: box.width
                height: box.rowHeight
                fieldWidth: 100
                label: qsTr("验证码：")
                field.placeholderText: qsTr("请输入验证码")
                field.secret: true
                field.inputMethodHints: Qt.ImhDigitsOnly
                field.text: vc.codeTextField
                field.onEdited: text => vc.codeTextField = text
            }
            CodeButton {
                objectName: "codeBtn"
                x: box.width - 70
                y: box.rowHeight + (box.rowHeight - height) / 2
                countdown: vc.codeBtn
                onClicked: vc.getCode()
            }
            FormRow {
                objectName: "psdTextField"
                y: box.rowHeight * 2
                width: box.width
                height: box.rowHeight
                fieldWidth: box.width - 80
                label: qsTr("新密码：")
                field.placeholderText: qsTr("请输入新密码")
                field.secret: true
                field.text: vc.psdTextField
                field.onEdited: text => vc.psdTextField = text
            }
        }

        MainButton {
            id: submit
            objectName: "submitButton"
            x: 30
            y: box.y + box.height + 20
            width: page.width - 60
            title: qsTr("重置密码")
            busy: vc.busy
            onClicked: vc.contain()
        }
    }
}
