import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The H5 player (PlayH5GameVC): the game's page filling the screen, and the back button
// at the top left. The web view lives exactly as long as this page, which leaves the way it
// came, pushed or presented.
Rectangle {
    id: page
    property string title: vc.title
    required property Navigator navigator
    required property var gameModel    // a GameModel
    readonly property alias vc: vc
    color: "black"

    PlayH5GameVC {
        id: vc
        gameModel: page.gameModel
        onClosePlayer: page.navigator.close(page)
    }

    Loader {
        objectName: "webLoader"
        anchors.fill: parent
        source: "GameWebView.qml"
        onLoaded: item.url = Qt.binding(() => vc.gameUrl)
    }

    Image {
        objectName: "backButton"
        x: 10; y: 30
        width: 30; height: 30
        sourceSize.width: 60
        sourceSize.height: 60
        source: Theme.picture("zbk_home_back")
        MouseArea { anchors.fill: parent; onClicked: vc.backTapped() }
    }
}
