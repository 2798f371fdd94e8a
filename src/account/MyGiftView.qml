pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Account

// "我的礼包" (MyGiftVC): the claimed packs, one card each, on grey.
Rectangle {
    id: page
    objectName: "myGiftView"
    property string title: vc.title
    required property Navigator navigator
    readonly property alias vc: vc
    color: Theme.greyFill

    MyGiftVC { id: vc }
    Component.onCompleted: vc.viewDidLoad()

    ListView {
        id: giftTableview
        objectName: "giftTableview"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        model: vc.giftAry
        delegate: MyGiftCell {
            id: giftCell
            required property int index
            required property var model
            objectName: "myGiftRow" + index
            width: giftTableview.width
            gameicon: model.gameicon
            cardname: model.cardname
            validity: vc.validityLine(model.youxiaoqi)
            expired: vc.isExpired(model.youxiaoqi, vc.today)
            codeLine: vc.codeLine(model.card)
            spokenCodeLine: vc.spokenCodeLine(model.card)
            onCopyTapped: vc.copyClick(giftCell.index)
        }
    }
}
