import QtQuick
import QtQuick.Controls.Basic
import Ovenda.Kit
import Ovenda.Account

// "意见反馈" (SuggestVC): the contact boxes, the text with its placeholder and the room left
// in it, and "提交". Nothing typed is cleared, whatever the answer.
Rectangle {
    id: page
    objectName: "suggestView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    readonly property int roomLeft: vc.roomLeft(qqBox.field.text, phoneBox.field.text, contentText.text)
    color: "white"

    SuggestVC { id: vc }

    KeyboardAvoidingFlickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: submit.y + submit.height + 20

        Text {
            id: contactHeading
            x: 20; y: 10
            width: page.width - 40; height: 20
            verticalAlignment: Text.AlignVCenter
            text: qsTr("*联系方式（必填QQ号、手机号码）")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 14
            color: Theme.secondaryText
        }
        SuggestBox {
            id: qqBox
            objectName: "qqBox"
            field.objectName: "qqText"
            x: 20; y: contactHeading.y + contactHeading.height
            width: page.width - 40
            placeholderText: qsTr("请输入您的QQ号")
        }
        SuggestBox {
            id: phoneBox
            objectName: "phoneBox"
            field.objectName: "phoneText"
            x: 20; y: qqBox.y + qqBox.height + 10
            width: page.width - 40
            placeholderText: qsTr("请输入您的手机号")
        }
        Text {
            id: contentHeading
            x: 20; y: phoneBox.y + phoneBox.height + 10
            width: page.width - 40; height: 20
            verticalAlignment: Text.AlignVCenter
            text: qsTr("*意见反馈（必填-至少20个字符）")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 14
            color: Theme.secondaryText
        }
        Rectangle {
            id: contentBox
            objectName: "contentBox"
            x: 20; y: contentHeading.y + contentHeading.height
            width: page.width - 40; height: 150
            radius: 5
            color: Theme.greyFill
            TextArea {
                id: contentText
                objectName: "contentText"
                anchors.fill: parent
                padding: 3
                background: null
                wrapMode: TextEdit.Wrap
                font.pixelSize: 13
                color: Theme.secondaryText
                onCursorRectangleChanged: if (activeFocus) mainScroll.ensureVisible(contentBox)
                activeFocusOnTab: true
                Accessible.name: placeLab.text
                // A TextArea takes Tab as a character; a feedback needs none, and keyboard
                // users need Tab to leave the field.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            }
            Text {
                id: placeLab
                objectName: "placeLab"
                visible: contentText.length === 0
                x: 3; y: 3
                width: contentBox.width; height: 60
                wrapMode: Text.Wrap
                text: qsTr("请输入您想提出的意见或建议。\n您的回馈是我们前进的动力。\n谢谢！")
                font.pixelSize: 13
                color: Theme.tertiaryText
            }
        }
        Text {
            objectName: "roomLab"
            x: 20; y: contentBox.y + contentBox.height + 2
            width: page.width - 40; height: 16
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: page.roomLeft >= 0 ? qsTr("还可输入 %1 字").arg(page.roomLeft) : qsTr("反馈内容过长，请精简后再提交")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: page.roomLeft >= 0 ? Theme.tertiaryText : Theme.brand
        }
        Rectangle {
            id: submit
            objectName: "submitButton"
            x: 30; y: contentBox.y + contentBox.height + 20
            width: page.width - 60; height: 40
            radius: 20
            color: submitArea.pressed ? Theme.brandDark : Theme.brand
            Text {
                anchors.centerIn: parent
                text: qsTr("提交")
                font.pixelSize: 15
                color: "white"
            }
            MouseArea {
                id: submitArea
                anchors.fill: parent
                onClicked: vc.submitSuggest(qqBox.field.text, phoneBox.field.text, contentText.text)
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("提交")
                Accessible.onPressAction: vc.submitSuggest(qqBox.field.text, phoneBox.field.text, contentText.text)
            }
        }
    }
}
