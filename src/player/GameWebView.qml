import QtQuick
import QtWebView

// The web view of the H5 player, in a file of its own so a view that is never shown (as in
// the gallery's other scenes) does not load the web engine.
WebView {
    objectName: "webView"
}
