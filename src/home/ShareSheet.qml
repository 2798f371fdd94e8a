import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The share panel over the whole tab container: the dimmed layer (a tap closes) and the
// panel sliding up from under the bottom edge in 0.25 s, and back down when closed.
Item {
    id: sheet
    property HomeShare sharing: null
    readonly property bool open: sharing !== null && sharing.panelShown
    // Made when it first opens: the panel starts under the edge and slides up from there.
    property bool placed: false
    Timer { running: true; interval: 0; onTriggered: sheet.placed = true }
    visible: open || slide.running
    readonly property bool covering: open
    function goBack() { sharing.removeMask() }

    DimMask {
        objectName: "shareMask"
        anchors.fill: parent
        onTapped: sheet.sharing.removeMask()
    }
    ShareView {
        id: panel
        objectName: "shareView"
        width: sheet.width
        delegete: sheet.sharing
        y: sheet.open && sheet.placed ? sheet.height - height : sheet.height
        Behavior on y { NumberAnimation { id: slide; duration: 250 } }
    }
}
