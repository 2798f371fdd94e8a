import QtQuick
import Ovenda.Kit

// The window's top layer: alerts, the status overlay and toasts over everything else.
Item {
    id: layer
    Binding {
        target: OverlayCenter.toasts
        property: "screenSize"
        value: Qt.size(layer.width, layer.height)
    }
    AlertBox { anchors.fill: parent }
    StatusOverlay {}
    ToastLayer { anchors.fill: parent }
}
