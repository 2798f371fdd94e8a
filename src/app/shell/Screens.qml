import QtQml

// The pages the shell shows and opens, filled by the program that joins every layer, so the
// shell imports no screen module. They are named by address, not built in place, so a page's
// types are loaded the first time it is shown rather than at start-up. A tab without a page
// shows its title on a white page.
QtObject {
    property url homeTab
    property url openServerTab
    property url searchTab
    property url mineTab

    // Created with the navigator and what Navigator's operations pass.
    property url gameDetail     // gid, gameid, gamename
    property url h5GameDetail   // gid, gameid, gamename
    property url player         // gameModel, pushed
}
