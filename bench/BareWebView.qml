import QtQuick
import QtQuick.Window
import QtWebView

// The yardstick for the player: a window of the phone's size showing the game's page in a
// web view, and nothing else.
Window {
    id: window
    required property url address
    property bool loaded: false
    property string failure: ""
    width: 375
    height: 667
    visible: true
    color: "black"

    WebView {
        anchors.fill: parent
        url: window.address
        onLoadingChanged: (request) => {
            if (request.status === WebView.LoadSucceededStatus)
                window.loaded = true
            else if (request.status === WebView.LoadFailedStatus)
                window.failure = request.errorString
        }
    }
}
