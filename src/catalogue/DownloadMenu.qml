import QtQuick
import QtQuick.Controls.Basic
import Ovenda.Catalogue

// The small menu of a game's download, opened by holding its button (or the menu key):
// "取消下载" while it is under way, "删除" once it has finished.
Menu {
    id: menu
    required property GameDownload download
    MenuItem {
        objectName: "cancelDownloadItem"
        text: menu.download.cancelTitle
        Accessible.name: text
        onTriggered: menu.download.cancel()
    }
}
