import QtQuick
import Ovenda.Kit
import Ovenda.Account

// Phone binding (BondPhoneVC): the number and code rows with the code button, and "绑定".
Rectangle {
    id: page
    objectName: "bondPhoneView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    color: "white"

    BondPhoneVC {
        id: vc
        onPop: page.navigator.close(page)
    }

    component BorderedRow: Rectangle {
        x: 20
        height: 40
        border.width: 1
        border.color: Theme.line
        color: "white"
    }

    KeyboardAvoidingFlickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: submit.y + submit.height + 20

        BorderedRow {
            id: mobileRow
            y: 20
            width: page.width - 40
            FormRow {
                objectName: "mobileText"
                width: parent.width
                height: parent.height
                labelX: 10
                labelWidth: 60
                fieldWidth: parent.width - 80
                label: qsTr("手机号：")
                field.placeholderText: qsTr("请输入手机号")
                field.inputMethodHints: Qt.ImhDialableCharactersOnly
                field.text: page.vc.mobileText
                field.onEdited: text => page.vc.mobileText = text
            }
        }
        BorderedRow {
            id: codeRow
            y: mobileRow.y + mobileRow.height + 10
            width: page.width - 40
            FormRow {
                objectName: "codeText"
                width: parent.width
                height: parent.height
                labelX: 10
                labelWidth: 60
                fieldWidth: 100
                label: qsTr("验证码：")
                field.placeholderText: qsTr("请输入验证码")
                field.secret: true
                field.inputMethodHints: Qt.ImhDigitsOnly
                field.text: page.vc.codeText
                field.onEdited: text => page.vc.codeText = text
            }
            CodeButton {
                objectName: "codeBtn"
                x: codeRow.width - 70
                y: 5
                countdown: page.vc.codeBtn
                onClicked: page.vc.getCode()
            }
        }

        MainButton {
            id: submit
            objectName: "submitButton"
            x: 30
            y: codeRow.y + codeRow.height + 20
            width: page.width - 60
            title: qsTr("绑定")
            busy: vc.busy
            onClicked: vc.bond()
        }
    }
}
