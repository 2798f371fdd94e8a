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
    // The first tab's page loads on the QML loader's thread while the window and the tabs
    // around it are built, so it is ready when the tabs ask for it.
    readonly property Component firstTabPage: String(screens.homeTab) !== ""
        ? Qt.createComponent(screens.homeTab, Component.Asynchronous) : null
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
            // An alert keeps the keyboard to itself; the tabs presented over the guide take
            // it for good, and hide the guide once they cover it.
            enabled: !OverlayCenter.alertVisible && !tabsLoader.active
            visible: !tabsLoader.covering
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
            enabled: !OverlayCenter.alertVisible
            // The tabs are built once the window shows, after start-up has restored the session.
            active: window.started && !window.showGuide
            y: 0
            property bool covering: false
            function present() {
                const keyboard = window.activeFocusItem && window.activeFocusItem.activeFocusOnTab
                y = phone.height
                active = true
                presentAnimation.start()
                if (keyboard)
                    (item as MainView).focusIntoTab((item as MainView).controller.currentIndex)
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
                onFinished: tabsLoader.covering = true
            }
        }

        OverlayLayer {
            anchors.fill: parent
            z: 1000
        }
    }

    // Over the zoomed phone, in the window's own points: the focus ring is drawn where the
    // focused control is shown.
    KeyboardLayer {
        anchors.fill: parent
        z: 2000
    }
    // Back closes what lies on top first: the alert, then a panel or a presented screen,
    // then the page pushed last.
    Shortcut {
        sequences: ["Escape", "Alt+Left"]
        onActivated: {
            if (OverlayCenter.alertVisible)
                OverlayCenter.dismissAlert()
            else if (window.mainView)
                (window.mainView as MainView).goBack()
        }
    }
}
