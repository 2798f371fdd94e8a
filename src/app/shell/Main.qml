import QtQuick
import QtQuick.Window
import Ovenda.Kit
import Ovenda.Shell

// The one window. Start-up decides the root (guide or tabs) before showing it; the tabs
// are presented over the guide when the guide finishes. The program names the pages.
Window {
    id: window
    objectName: "mainWindow"
    required property Screens screens
    property bool showGuide: false
    property bool started: false     // set by start-up just before the window shows
    readonly property alias mainView: tabsLoader.item
    visible: false
    color: "white"
    title: "Ovenda"

    Loader {
        id: guideLoader
        anchors.fill: parent
        active: window.showGuide
        // Qt 6.4's Loader creates its item in a context of its own, where a bound component
        // refuses to be made, so these two reach the window's ids unqualified.
        // qmllint disable unqualified
        sourceComponent: FirstView {
            onFinished: tabsLoader.present()
        }
        // qmllint enable unqualified
    }

    Loader {
        id: tabsLoader
        objectName: "tabsLoader"
        width: parent.width
        height: parent.height
        // The tabs are built once the window shows, after start-up has restored the session.
        active: window.started && !window.showGuide
        y: 0
        function present() {
            y = window.height
            active = true
            presentAnimation.start()
        }
        // qmllint disable unqualified
        sourceComponent: MainView { screens: window.screens }
        // qmllint enable unqualified
        NumberAnimation {
            id: presentAnimation
            target: tabsLoader
            property: "y"
            to: 0
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    OverlayLayer {
        anchors.fill: parent
        z: 1000
    }
}
