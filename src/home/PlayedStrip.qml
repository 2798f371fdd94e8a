pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Home

// "我玩过的：" — the H5 games played before, a row of icons that scrolls sideways, and
// "点我清空".
Rectangle {
    id: strip
    property HomeVC vc: null
    height: 100
    color: "white"
    Accessible.role: Accessible.Grouping
    Accessible.name: playedTitle.text

    Text {
        id: playedTitle
        x: 10
        height: 30
        verticalAlignment: Text.AlignVCenter
        text: qsTr("我玩过的：")
        font.pixelSize: 13
        color: Theme.brand
    }
    Text {
        id: clearPlayed
        objectName: "clearPlayed"
        x: strip.width - 80
        width: 80
        height: 30
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("点我清空")
        font.pixelSize: 13
        color: "#666666"
        MouseArea {
            anchors.fill: parent; onClicked: strip.vc.clearPlayed()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("清空玩过的游戏")
            Accessible.description: clearPlayed.text
            Accessible.onPressAction: strip.vc.clearPlayed()
        }
    }
    ListView {
        objectName: "playedList"
        y: 30
        width: strip.width
        height: 70
        orientation: ListView.Horizontal
        clip: true
        Accessible.role: Accessible.List
        model: strip.vc ? strip.vc.playedAry : null
        delegate: Item {
            id: played
            required property int index
            required property string gamename
            required property string gameicon
            objectName: "playedItem"
            width: strip.width / 4
            height: 70
            CachedImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 50
                height: 50
                radius: 5
                source: played.gameicon
                placeholder: "zbk_place_head"
            }
            Text {
                y: 52
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: CatalogueText.shown(played.gamename)
                font.pixelSize: 13
                color: "#666666"
            }
            MouseArea {
                anchors.fill: parent; onClicked: strip.vc.playedTapped(played.index)
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: CatalogueText.shown(played.gamename)
                Accessible.onPressAction: strip.vc.playedTapped(played.index)
            }
        }
    }
}
