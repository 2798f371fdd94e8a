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
    property real zoom: 1            // set by the window's placement (Ctrl+= / Ctrl+- / Ctrl+0)
    readonly property alias mainView: tabsLoader.item
    visible: false
    color: "white"
    title: "Ovenda"

    // The phone's screen, laid out at its size in points and drawn `zoom` times larger.
    Item {
        id: phone
        objectName: "phone"
        width: window.width / window.zoom
        height: window.height / window.zoom
        scale: window.zoom
        transformOrigin: Item.TopLeft

        // The guide shows on the first start only, so its page is loaded by address when needed.
        Loader {
            id: guideLoader
            anchors.fill: parent
            active: window.showGuide
            source: "FirstView.qml"
        }
        Connections {
            target: guideLoader.item
            function onFinished() { tabsLoader.present() }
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
                y = phone.height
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
}
