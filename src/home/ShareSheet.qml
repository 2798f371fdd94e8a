import QtQuick
import Ovenda.Kit

// The share panel over the whole tab container: the dimmed layer (a tap closes) and the
// panel sliding up from under the bottom edge in 0.25 s, and back down when closed.
Item {
    id: sheet
    property QtObject vc: null
    readonly property bool open: vc !== null && vc.sharePanelShown
    property bool everOpened: false
    onOpenChanged: if (open) everOpened = true
    visible: open || (everOpened && slide.running)

    DimMask {
        objectName: "shareMask"
        anchors.fill: parent
        onTapped: sheet.vc.removeMask()
    }
    ShareView {
        id: panel
        objectName: "shareView"
        width: sheet.width
        delegete: sheet.vc
        y: sheet.open ? sheet.height - height : sheet.height
        Behavior on y { NumberAnimation { id: slide; duration: 250 } }
    }
}
