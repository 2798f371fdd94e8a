import QtQuick
import Ovenda.Kit

// The registration success picture over the whole tab container, on the dimmed layer.
// Only its lower third closes it; touches elsewhere do nothing.
Item {
    id: overlay
    signal closed()
    readonly property bool covering: visible
    function goBack() { closed() }

    DimMask {
        objectName: "mask"
        anchors.fill: parent
    }
    Image {
        id: successImg
        objectName: "successImg"
        x: 20
        y: (overlay.height - height) / 2
        width: overlay.width - 40
        height: width
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        source: Theme.picture("zbk_mine_success")

        MouseArea {
            objectName: "closeArea"
            y: successImg.height * 2 / 3
            width: successImg.width
            height: successImg.height - y
            onClicked: overlay.closed()
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("关闭")
            Accessible.onPressAction: overlay.closed()
        }
    }
}
