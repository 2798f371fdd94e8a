import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue

// The row of an H5 game (H5GameCell): the platform line under the name, and "开始", which
// asks the screen to play the row's game. Its texts leave 125 points on the right and it
// draws no separator.
GameRowFrame {
    id: row
    signal playRequested(var game) // a GameModel
    cell: H5GameCell {
        id: h5
        onPlayRequested: game => row.playRequested(game)
    }
    textsRightMargin: 125
    separatorShown: false
    buttonTitle: qsTr("开始")
    buttonName: "startButton"
    secondLineSpoken: CatalogueText.shown(h5.platformLine)
    onButtonClicked: h5.startTapped()

    Text {
        objectName: "platformLine"
        text: CatalogueText.shown(h5.platformLine)
        font.pixelSize: 12
        color: "#999999"
    }
}
