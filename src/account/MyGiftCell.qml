import QtQuick
import Ovenda.Kit

// One claimed pack, 80 high on the grey list: a white card with the game's icon, the pack's
// name, its validity (greyed with "已过期" once passed, left out when the pack has none), the
// activation code, and "复制".
Rectangle {
    id: cell
    property string gameicon
    property string cardname
    property string validity       // "礼包有效期：…", or empty
    property bool expired: false
    property string codeLine       // styled "激活码：…"
    property string spokenCodeLine // the same without styling, for screen readers
    signal copyTapped()
    height: 80
    color: Theme.greyFill
    Accessible.role: Accessible.ListItem
    Accessible.name: CatalogueText.shown(cell.cardname)
    Accessible.description: {
        const parts = [cell.validity, cell.expired ? expiredTag.text : "", cell.spokenCodeLine]
        return parts.filter(part => part !== "").join(qsTr("，"))
    }

    Rectangle {
        id: card
        objectName: "giftCard"
        x: 10; y: 5
        width: cell.width - 20; height: 70
        color: "white"

        Item {
            id: content
            anchors.fill: parent
            opacity: cell.expired ? 0.5 : 1
            CachedImage {
                id: headImg
                x: 10; y: 10; width: 50; height: 50
                radius: 12
                source: cell.gameicon
                placeholder: "qy_place_head"
            }
            Text {
                objectName: "nameLab"
                x: headImg.x + headImg.width + 5; y: 5
                width: cell.width - 130; height: 20
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: CatalogueText.shown(cell.cardname)
                font.pixelSize: 14
                color: Theme.secondaryText
            }
            Row {
                objectName: "timeLab"
                visible: cell.validity !== ""
                x: headImg.x + headImg.width + 5; y: 25
                height: 20
                spacing: 6
                Text {
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: cell.validity
                    font.pixelSize: 12
                    color: Theme.secondaryText
                }
                Text {
                    id: expiredTag
                    objectName: "expiredTag"
                    visible: cell.expired
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("已过期")
                    font.pixelSize: 12
                    color: Theme.tertiaryText
                }
            }
            Text {
                objectName: "desLab"
                x: headImg.x + headImg.width + 5; y: cell.validity !== "" ? 45 : 25
                width: cell.width - 130; height: 20
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.StyledText
                text: cell.codeLine
                font.pixelSize: 12
                color: Theme.secondaryText
            }
        }
        Rectangle {
            objectName: "copyButton"
            x: card.width - 60; y: 20
            width: 50; height: 30
            radius: 3
            color: copyArea.pressed ? "#dddddd" : Theme.greyFill
            Text {
                anchors.centerIn: parent
                text: qsTr("复制")
                font.pixelSize: 13
                color: Theme.secondaryText
            }
            MouseArea {
                id: copyArea
                anchors.fill: parent
                onClicked: cell.copyTapped()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("复制 %1 的激活码").arg(CatalogueText.shown(cell.cardname))
                Accessible.onPressAction: cell.copyTapped()
            }
        }
    }
    Rectangle {
        y: 79.5
        width: cell.width; height: 0.5
        color: Theme.greyFill
    }
}
