pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit

// The sort panel: "从高到低" and "从低到高", 40 high each, with a round indicator at the
// right that turns #ffaa2b for the order chosen last; kept as it is while the screen lives.
Rectangle {
    id: panel
    signal chosen(int row)
    property int chosenRow: -1
    height: 80
    color: "white"

    Repeater {
        model: [qsTr("从高到低"), qsTr("从低到高")]
        delegate: Item {
            id: sortRow
            required property int index
            required property string modelData
            objectName: "sortRow" + index
            y: 40 * index
            width: panel.width
            height: 40
            Text {
                x: 10
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: sortRow.modelData
                font.pixelSize: 14
                color: Theme.secondaryText
            }
            Rectangle {
                objectName: "sortView" + (sortRow.index + 1)
                x: panel.width - 40
                y: 10
                width: 20
                height: 20
                radius: 10
                border.width: 1
                border.color: Theme.greyFill
                color: panel.chosenRow === sortRow.index ? Theme.selection : Theme.greyFill
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    panel.chosenRow = sortRow.index
                    panel.chosen(sortRow.index)
                }
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: sortRow.modelData
                Accessible.checked: panel.chosenRow === sortRow.index
                Accessible.onPressAction: {
                    panel.chosenRow = sortRow.index
                    panel.chosen(sortRow.index)
                }
            }
        }
    }
}
