import QtQuick
import QtWebView

// The web view of the H5 player, in a file of its own so the web engine is loaded only
// when a game is first played, not when the app starts.
WebView {
    objectName: "webView"
}
