import QtQuick
import Ovenda.Kit
import Ovenda.Catalogue

// The row of a mobile game (GameCell): genre and first-release tag under the name, and
// "下载" showing the game's download; holding it offers to cancel the download, or to delete
// the file once it has finished.
GameRowFrame {
    id: row
    cell: GameCell { id: mobile }
    textsRightMargin: 130
    buttonTitle: mobile.download.title
    buttonProgress: mobile.download.progress
    buttonName: "downloadButton"
    secondLineSpoken: {
        const parts = [CatalogueText.shown(mobile.gameModel.genre_name),
                       mobile.shoufaVisible ? CatalogueText.shown(mobile.gameModel.shoufa) : ""]
        return parts.filter(part => part !== "").join(qsTr("，"))
    }
    onButtonClicked: mobile.downloadTapped()
    onButtonHeld: if (mobile.download.cancelTitle !== "") downloadMenu.popup()

    DownloadMenu {
        id: downloadMenu
        objectName: "downloadMenu"
        download: mobile.download
    }

    Row {
        spacing: 6
        Text {
            objectName: "genre"
            text: CatalogueText.shown(mobile.gameModel.genre_name)
            font.pixelSize: 12
            color: "#999999"
        }
        Rectangle {
            objectName: "shoufaTag"
            visible: mobile.shoufaVisible
            width: tag.implicitWidth + 10
            height: 14
            radius: 6
            border.width: 1
            border.color: "#613af9"
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: tag
                anchors.centerIn: parent
                text: CatalogueText.shown(mobile.gameModel.shoufa)
                font.pixelSize: 9
                color: "#613af9"
            }
        }
    }
}
