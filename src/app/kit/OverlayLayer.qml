import QtQuick
import Ovenda.Kit

// The window's top layer: alerts, the status overlay and toasts over everything else, and
// what is said to screen readers.
Item {
    id: layer
    // The toasts are laid out for the window's size.
    onWidthChanged: OverlayCenter.toasts.screenSize = Qt.size(width, height)
    onHeightChanged: OverlayCenter.toasts.screenSize = Qt.size(width, height)
    AlertBox { anchors.fill: parent }
    StatusOverlay {}
    ToastLayer { anchors.fill: parent }
    AnnouncementLayer {}
}
