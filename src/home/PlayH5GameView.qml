import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The H5 player (PlayH5GameVC) as the app shows it: a black page, pushed or presented as
// the opener asks, while the player program plays the game over the app's window. When the
// player ends, this page leaves the way it came.
Rectangle {
    id: page
    property string title: vc.title
    required property Navigator navigator
    required property var gameModel    // a GameModel
    required property bool pushed      // pushed under the navigation bar, else presented
    readonly property alias vc: vc
    readonly property var hostWindow: page.Window.window // the QQuickWindow showing this page
    color: "black"

    PlayH5GameVC {
        id: vc
        gameModel: page.gameModel
        onClosePlayer: page.navigator.endGame(page)
    }

    onHostWindowChanged: vc.play(page.hostWindow, page.pushed)
    Component.onCompleted: vc.play(page.hostWindow, page.pushed)
}
