import QtQuick

// The thin bar under a screen's top bar while its list shows the catalogue as last seen
// (`text` says from when; empty otherwise); no height at all otherwise, so what lies below
// moves up.
Rectangle {
    id: bar
    objectName: "offlineBar"
    property string text
    property bool allowed: true // false where the screen has no bar to stand under
    readonly property bool showing: allowed && text !== ""
    height: showing ? 24 : 0
    visible: showing
    color: "#fff4e5"

    Text {
        objectName: "offlineText"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: "#b35900"
        font.pixelSize: 12
    }
}
