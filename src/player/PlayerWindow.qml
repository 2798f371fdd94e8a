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
        id: player
        anchors.fill: parent
        enabled: !OverlayCenter.alertVisible // the leave alert keeps the keyboard to itself
        address: window.address
        title: window.barTitle
        onClosed: Qt.quit()
    }

    OverlayLayer {
        anchors.fill: parent
        z: 1000
    }

    KeyboardLayer {
        anchors.fill: parent
        z: 2000
    }
    // Escape asks to leave, as the game's back button does; with that alert up it closes it.
    Shortcut {
        sequences: ["Escape", "Alt+Left"]
        onActivated: OverlayCenter.alertVisible ? OverlayCenter.dismissAlert() : player.vc.backTapped()
    }
}
