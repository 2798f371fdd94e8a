import QtQuick
import Ovenda.Kit
import Ovenda.Account

// The "我的" tab (MineVC): the header with the user and the phone state, the menu card, the
// three tiles, customer service, the version and "退出"; tighter on a 320 × 480 screen.
Rectangle {
    id: page
    objectName: "mineView"
    property string title: vc.title
    property bool navigationBarHidden: true
    required property Navigator navigator
    readonly property alias vc: vc
    color: "#eeeeee"

    // The screens the menu opens, pushed on this tab with the navigator.
    property Component changePsdPage: Component { ChangePsdView {} }
    property Component bondPhonePage: Component { BondPhoneView {} }
    property Component myGiftPage: Component { MyGiftView {} }
    property Component downloadManagerPage: Component { DownloadManagerView {} }
    property Component getGiftPage: Component { GetGiftView {} }
    property Component suggestPage: Component { SuggestView {} }

    // The page ends where the tab bar starts; the layout is drawn against the whole screen.
    readonly property real screenHeight: height + Theme.tabBarHeight
    readonly property bool compact: vc.isCompact(Qt.size(width, screenHeight))

    MineVC {
        id: vc
        onPresentLogin: page.navigator.present(loginNav, { delegete: vc })
        onPushChangePsd: page.navigator.push(page.changePsdPage)
        onPushBondPhone: page.navigator.push(page.bondPhonePage)
        onPushMyGift: page.navigator.push(page.myGiftPage)
        onPushDownloadManager: page.navigator.push(page.downloadManagerPage)
        onPushGetGift: page.navigator.push(page.getGiftPage)
        onPushSuggest: page.navigator.push(page.suggestPage)
    }
    Component.onCompleted: vc.viewWillAppear()
    onVisibleChanged: if (visible) vc.viewWillAppear()


    Component {
        id: loginNav
        LoginNav {}
    }

    Image {
        objectName: "headerPicture"
        width: page.width
        height: page.screenHeight / 3
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectCrop
        source: Theme.picture("zbk_mine_bg")
    }
    RoundPicture {
        id: head
        objectName: "head"
        x: (page.width - 120) / 2
        y: 25
        width: 50
        height: 50
        source: Theme.picture("zbk_mine_head")
        radius: 25
        borderWidth: 3
        borderColor: Theme.brand
    }
    Text {
        id: nameLab
        objectName: "nameLab"
        x: head.x + head.width + 5
        y: 30
        width: 200
        height: 20
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: vc.nameLab
        color: "white"
        font.pixelSize: 13
        MouseArea {
            anchors.fill: parent
            onClicked: vc.to_login()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: vc.nameLab
            Accessible.onPressAction: vc.to_login()
        }
    }
    Image {
        id: phoneIcon
        x: nameLab.x
        y: 55
        width: 20
        height: 20
        sourceSize.width: 40
        sourceSize.height: 40
        source: Theme.picture("zbk_mine_phone_white")
    }
    Text {
        objectName: "bondLab"
        x: phoneIcon.x + phoneIcon.width + 5
        y: 55
        width: 50
        height: 20
        verticalAlignment: Text.AlignVCenter
        text: vc.bondLab
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "white"
        font.pixelSize: 13
    }

    Rectangle {
        id: card
        objectName: "menuCard"
        x: 20
        y: 90
        width: page.width - 40
        // Rows are lower on a small screen, so that five leave room for what follows.
        readonly property real rowHeight: page.compact ? 32 : 40
        height: rowHeight * 5
        radius: 10
        color: "white"
        clip: true

        Column {
            width: card.width
            MineMenuRow {
                objectName: "walletRow"
                width: card.width
                height: card.rowHeight
                icon: "zbk_mine_wallet"
                title: qsTr("我的钱包")
                onClicked: vc.to_wallet()
            }
            MineMenuRow {
                objectName: "changeRow"
                width: card.width
                height: card.rowHeight
                icon: "zbk_mine_change"
                title: qsTr("修改密码")
                onClicked: vc.to_change()
            }
            MineMenuRow {
                objectName: "bondRow"
                width: card.width
                height: card.rowHeight
                icon: "zbk_mine_phone"
                title: qsTr("绑定手机")
                detail: vc.mobileLab
                onClicked: vc.to_bond()
            }
            MineMenuRow {
                objectName: "myGiftRow"
                width: card.width
                height: card.rowHeight
                icon: "zbk_mine_my_gift"
                title: qsTr("我的礼包")
                onClicked: vc.to_myGift()
            }
            MineMenuRow {
                objectName: "downloadsRow"
                width: card.width
                height: card.rowHeight
                icon: "zbk_mine_download"
                title: qsTr("下载管理")
                onClicked: vc.to_downloads()
            }
        }
    }

    Row {
        id: tiles
        objectName: "tiles"
        y: card.y + card.height + (page.compact ? 5 : 20)
        height: page.compact ? 60 : 70
        MineTile {
            objectName: "cleanTile"
            width: page.width / 3
            height: tiles.height
            icon: "zbk_mine_game"
            title: qsTr("清理缓存")
            onClicked: vc.to_clean()
        }
        MineTile {
            objectName: "getGiftTile"
            width: page.width / 3
            height: tiles.height
            icon: "zbk_mine_gift"
            title: qsTr("礼包领取")
            onClicked: vc.to_getGift()
        }
        MineTile {
            objectName: "suggestTile"
            width: page.width / 3
            height: tiles.height
            icon: "zbk_mine_suggest"
            title: qsTr("意见反馈")
            onClicked: vc.to_suggest()
        }
    }

    Image {
        id: serviceButton
        objectName: "serviceButton"
        x: page.compact ? (page.width - 30) / 2 : (page.width - width) / 2
        y: tiles.y + tiles.height + 10
        width: page.compact ? 40 : 50
        height: page.compact ? 52 : 65
        sourceSize.width: 100
        sourceSize.height: 130
        source: Theme.picture("zbk_mine_service")
        MouseArea {
            anchors.fill: parent
            onClicked: vc.to_service()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("联系客服")
            Accessible.onPressAction: vc.to_service()
        }
    }
    // The caption is text over the picture, not part of it, so that it is translated.
    Text {
        objectName: "serviceCaption"
        anchors.horizontalCenter: serviceButton.horizontalCenter
        y: serviceButton.y + serviceButton.height * 61 / 65 - baselineOffset
        text: qsTr("联系客服")
        font.pixelSize: 11 * serviceButton.width / 50
        color: Theme.brand
    }
    Text {
        objectName: "versionLine"
        y: serviceButton.y + serviceButton.height + (page.compact ? 0 : 10)
        width: page.width
        height: page.compact ? 15 : 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: vc.versionText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.pixelSize: 13
        color: Theme.secondaryText
    }

    Rectangle {
        id: exitBtn
        objectName: "exitBtn"
        visible: vc.exitBtnShown
        x: 30
        y: page.screenHeight - (page.compact ? 85 : 99)
        width: page.width - 60
        height: page.compact ? 30 : 40
        radius: height / 2
        color: Theme.brand
        Text {
            anchors.centerIn: parent
            text: qsTr("退出")
            color: "white"
            font.pixelSize: 15
        }
        MouseArea {
            anchors.fill: parent
            onClicked: vc.exitAccount()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("退出")
            Accessible.onPressAction: vc.exitAccount()
        }
    }

    RegisterSuccess {
        objectName: "registerSuccess"
        parent: page.navigator.overlayHost ?? page
        anchors.fill: parent
        visible: vc.successImgShown
        onClosed: vc.close()
    }
}
