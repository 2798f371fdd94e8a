import QtQuick
import Ovenda.Kit
import Ovenda.Account

// The login screen (LoginVC) over its background picture: "取消", the logo and the app's
// name, then the login panel, or the registration panel once "注册" was tapped.
Item {
    id: page
    objectName: "loginView"
    property string title: qsTr("登录") // no bar shows it; screen readers hear it when the screen opens
    property bool navigationBarHidden: true
    required property Navigator navigator
    // The navigation container this screen was presented in, closed with it.
    required property BaseNavVC container
    property QtObject delegete: null
    readonly property alias vc: vc

    LoginVC {
        id: vc
        delegete: page.delegete
        onDismiss: page.navigator.close(page.container)
        onPushForgetPsd: page.container.push(forgetPage, { navigator: page.navigator })
    }
    Component.onCompleted: vc.viewDidLoad()

    Component {
        id: forgetPage
        ForgetPsdView {}
    }

    component YellowButton: Rectangle {
        id: yellow
        property alias title: yellowLabel.text
        property bool busy: false
        signal clicked()
        width: 100
        height: 30
        radius: 5
        color: "#f2e002"
        opacity: busy ? 0.6 : 1
        Text {
            id: yellowLabel
            anchors.centerIn: parent
            color: "#333333"
            font.pixelSize: 14
        }
        MouseArea {
            anchors.fill: parent
            onClicked: yellow.clicked()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: yellow.title
            Accessible.onPressAction: yellow.clicked()
        }
    }

    component TextButton: Text {
        id: textButton
        signal clicked()
        height: 30
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "white"
        font.pixelSize: 13
        MouseArea {
            anchors.fill: parent
            onClicked: textButton.clicked()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: textButton.text
            Accessible.onPressAction: textButton.clicked()
        }
    }

    Image {
        anchors.fill: parent
        source: Theme.picture("zbk_mine_bg")
        sourceSize.width: page.width * 2
        sourceSize.height: page.height * 2
        fillMode: Image.PreserveAspectCrop
    }

    KeyboardAvoidingFlickable {
        id: mainScroll
        objectName: "mainScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, panels.y + panels.height + 20)

        Image {
            objectName: "logo"
            x: (page.width - 70) / 2
            y: 100
            width: 70
            height: 70
            sourceSize.width: 140
            sourceSize.height: 140
            source: Theme.picture("zbk_mine_logo")
        }
        Text {
            id: appName
            y: 180
            width: page.width
            height: 20
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "Ovenda"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: "white"
            font.pixelSize: 15
        }

        Item {
            id: panels
            y: appName.y + appName.height + 20
            width: page.width
            height: 180

            Item {
                id: loginView
                objectName: "loginPanel"
                anchors.fill: parent
                visible: !vc.registerViewShown

                LoginInputRow {
                    objectName: "loginText1"
                    x: 50
                    width: page.width - 100
                    icon: "zbk_mine_user"
                    field.placeholderText: qsTr("请输入账户名")
                    field.inputMethodHints: Qt.ImhPreferLatin | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    field.text: vc.loginText1
                    field.onEdited: text => vc.loginText1 = text
                }
                LoginInputRow {
                    objectName: "loginText2"
                    x: 50
                    y: 50
                    width: page.width - 100
                    icon: "zbk_mine_psd"
                    field.placeholderText: qsTr("请输入密码")
                    field.secret: true
                    field.text: vc.loginText2
                    field.onEdited: text => vc.loginText2 = text
                }
                // The two links from the right edge, each at least as wide as its words.
                TextButton {
                    objectName: "registerLink"
                    x: forgetLink.x - width
                    y: 90
                    width: Math.max(60, implicitWidth + 10)
                    text: qsTr("注册")
                    onClicked: vc.to_register()
                }
                Rectangle {
                    x: forgetLink.x - 5
                    y: 97
                    width: 0.5
                    height: 16
                    color: "white"
                }
                TextButton {
                    id: forgetLink
                    objectName: "forgetLink"
                    x: page.width - width
                    y: 90
                    width: Math.max(80, implicitWidth + 10)
                    text: qsTr("忘记密码？")
                    onClicked: vc.to_forget()
                }
                YellowButton {
                    objectName: "loginButton"
                    x: (page.width - width) / 2
                    y: 130
                    title: qsTr("登录")
                    busy: vc.busy
                    onClicked: vc.login()
                }
            }

            Item {
                id: registerView
                objectName: "registerPanel"
                anchors.fill: parent
                visible: vc.registerViewShown

                LoginInputRow {
                    objectName: "registerText1"
                    x: 50
                    width: page.width - 100
                    icon: "zbk_mine_user"
                    field.placeholderText: qsTr("请输入账户名")
                    field.inputMethodHints: Qt.ImhPreferLatin | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    field.text: vc.registerText1
                    field.onEdited: text => vc.registerText1 = text
                }
                LoginInputRow {
                    objectName: "registerText2"
                    x: 50
                    y: 50
                    width: page.width - 100
                    icon: "zbk_mine_psd"
                    field.placeholderText: qsTr("请输入密码")
                    field.secret: true
                    field.text: vc.registerText2
                    field.onEdited: text => vc.registerText2 = text
                }
                LoginInputRow {
                    objectName: "registerText3"
                    x: 50
                    y: 100
                    width: page.width - 100
                    icon: "zbk_mine_psd"
                    field.placeholderText: qsTr("请再次输入密码")
                    field.secret: true
                    field.text: vc.registerText3
                    field.onEdited: text => vc.registerText3 = text
                }
                YellowButton {
                    objectName: "registerButton"
                    x: (page.width - width) / 2
                    y: 150
                    title: qsTr("注册")
                    busy: vc.busy
                    onClicked: vc.registerUser()
                }
            }
        }
    }

    Text {
        objectName: "cancelButton"
        x: page.width - 60
        y: 30
        width: 50
        height: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("取消")
        color: "white"
        font.pixelSize: 15
        MouseArea {
            anchors.fill: parent
            onClicked: vc.back()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("取消")
            Accessible.onPressAction: vc.back()
        }
    }
}
