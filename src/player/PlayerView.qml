import QtQuick
import Ovenda.Kit
import Ovenda.Player

// The H5 player: the game's page filling the window and the back button at its top left.
// Played from the H5 detail page's "开始玩" it stands under a navigation bar with the game's
// name, whose back control leaves at once, as a pushed page's does.
Rectangle {
    id: view
    required property url address
    property string title: ""        // the navigation bar's title; no bar when empty
    readonly property alias vc: vc
    signal closed()
    color: "black"

    H5PlayerVC {
        id: vc
        onLeave: view.closed()
    }

    NavBar {
        id: bar
        objectName: "navigationBar"
        visible: view.title !== ""
        width: parent.width
        title: view.title
        showBack: true
        onBack: view.closed()
    }

    Item {
        id: page
        objectName: "gamePage"
        width: parent.width
        y: bar.visible ? bar.height : 0
        height: parent.height - y

        Loader {
            objectName: "webLoader"
            anchors.fill: parent
            source: "GameWebView.qml"
            onLoaded: item.url = view.address
        }

        Image {
            objectName: "backButton"
            x: 10; y: 30
            width: 30; height: 30
            sourceSize.width: 60
            sourceSize.height: 60
            source: Theme.picture("zbk_home_back")
            MouseArea {
                anchors.fill: parent; onClicked: vc.backTapped()
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                // Not "返回": it asks before leaving, and stands under the bar's own back.
                Accessible.name: qsTr("退出游戏")
                Accessible.onPressAction: vc.backTapped()
            }
        }
    }
}
