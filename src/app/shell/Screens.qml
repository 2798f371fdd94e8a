import QtQml

// The pages the shell shows and opens, filled by the program that joins every layer, so the
// shell imports no screen module. A tab without a page shows its title on a white page.
QtObject {
    property Component homeTab: null
    property Component openServerTab: null
    property Component searchTab: null
    property Component mineTab: null

    // Created with the navigator and what Navigator's operations pass.
    property Component gameDetail: null     // gid, gameid, gamename
    property Component h5GameDetail: null   // gid, gameid, gamename
    property Component player: null         // gameModel, pushed
}
