import QtQuick
import Ovenda.Shell
import Ovenda.Home
import Ovenda.Discover
import Ovenda.Account

// The app's window: the shell with the pages of every layer above it.
Main {
    screens: Screens {
        homeTab: Component { HomeView {} }
        openServerTab: Component { OpenServerView {} }
        searchTab: Component { SearchView {} }
        mineTab: Component { MineView {} }
        gameDetail: Component { GameDetailView {} }
        h5GameDetail: Component { H5GameDetailView {} }
        player: Component { PlayH5GameView {} }
    }
}
