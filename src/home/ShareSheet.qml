import QtQuick
import Ovenda.Kit
import Ovenda.Home

// The share panel over the whole tab container: the dimmed layer (a tap closes) and the
// panel sliding up from under the bottom edge in 0.25 s, and back down when closed.
Item {
    id: sheet
    property HomeShare sharing: null
    readonly property bool open: sharing !== null && sharing.panelShown
    property bool everOpened: false
    onOpenChanged: if (open) everOpened = true
    visible: open || (everOpened && slide.running)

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
        y: sheet.open ? sheet.height - height : sheet.height
        Behavior on y { NumberAnimation { id: slide; duration: 250 } }
    }
}
