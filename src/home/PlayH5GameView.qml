import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The H5 player (PlayH5GameVC): the game's page filling the screen, and the back button
// at the top left. The web view lives exactly as long as this page.
Rectangle {
    id: page
    property string title: vc.title
    property var nav
    property var shell
    property var presentation: null   // set when shown full screen over the tabs
    property alias gameModel: vc.gameModel
    readonly property alias vc: vc
    color: "black"

    PlayH5GameVC {
        id: vc
        onClosePlayer: {
            if (page.presentation)
                page.presentation.dismiss()
            else if (page.nav)
                page.nav.pop()
        }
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
        sourceSize: Qt.size(60, 60)
        source: Theme.picture("zbk_home_back")
        MouseArea { anchors.fill: parent; onClicked: vc.backTapped() }
    }
}
