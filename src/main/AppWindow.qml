import QtQuick
import Ovenda.Shell

// The app's window: the shell with the pages of every layer above it.
Main {
    screens: Screens {
        homeTab: "qrc:/Ovenda/Home/HomeView.qml"
        openServerTab: "qrc:/Ovenda/Discover/OpenServerView.qml"
        searchTab: "qrc:/Ovenda/Discover/SearchView.qml"
        mineTab: "qrc:/Ovenda/Account/MineView.qml"
        gameDetail: "qrc:/Ovenda/Discover/GameDetailView.qml"
        h5GameDetail: "qrc:/Ovenda/Home/H5GameDetailView.qml"
        player: "qrc:/Ovenda/Home/PlayH5GameView.qml"
    }
}
