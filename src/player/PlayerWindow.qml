import QtQuick
import QtQuick.Window
import Ovenda.Kit
import Ovenda.Player

// The player program's window: frameless, laid by the program exactly over the app's
// window, with the alert layer over the game. Leaving ends the program.
Window {
    id: window
    objectName: "playerWindow"
    required property url address
    property string barTitle: ""    // the navigation bar's title, when played from a pushed page
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "black"
    title: "Ovenda"

    PlayerView {
        anchors.fill: parent
        address: window.address
        title: window.barTitle
        onClosed: Qt.quit()
    }

    OverlayLayer {
        anchors.fill: parent
        z: 1000
    }
}
