pragma ComponentBehavior: Bound
import QtQuick
import Ovenda.Kit

// The genre panel: one tile per genre, four to a row, "全部类型" last; as high as its rows
// need. The tapped tile stays highlighted and its record is reported by `chooseGenre`.
Rectangle {
    id: panel
    property RecordListModel genres: null
    signal chooseGenre(var genre) // a GenreModel
    property int chosenIndex: -1
    readonly property real tileWidth: (width - 50) / 4
    height: 30 * Math.ceil((genres ? genres.count : 0) / 4) + 10
    color: "white"

    Repeater {
        model: panel.genres
        delegate: PickerTile {
            required property int index
            required property var model
            readonly property int column: index % 4
            readonly property int row: Math.floor(index / 4)
            objectName: "genreTile"
            x: panel.tileWidth * column + 10 * column + 10
            y: 20 * row + 10 * row + 10
            width: panel.tileWidth
            height: 20
            title: model.genre_name
            // The last tile, every genre, is the app's own: its name is sent as the service
            // knows it, and shown in the reader's language.
            shownTitle: model.genre_id === "0" ? qsTr("全部类型") : CatalogueText.shown(model.genre_name)
            chosen: panel.chosenIndex === index
            onClicked: {
                panel.chosenIndex = index
                panel.chooseGenre(model.record)
            }
        }
    }
}
