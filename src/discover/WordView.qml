pragma ComponentBehavior: Bound
import QtQuick

// The letter panel: "A" to "Z", nine to a row; the tapped letter stays highlighted and is
// reported by `chooseWord`.
Rectangle {
    id: panel
    signal chooseWord(string letter)
    property int chosenIndex: -1
    readonly property real gap: (width - 270) / 10
    height: 110
    color: "white"

    Repeater {
        model: 26
        delegate: PickerTile {
            required property int index
            readonly property int column: index % 9
            readonly property int row: Math.floor(index / 9)
            objectName: "letter" + title
            x: 30 * column + panel.gap * (column + 1)
            y: 30 * row + 5 * row + 5
            width: 30
            height: 30
            title: String.fromCharCode(65 + index)
            chosen: panel.chosenIndex === index
            onClicked: {
                panel.chosenIndex = index
                panel.chooseWord(title)
            }
        }
    }
}
