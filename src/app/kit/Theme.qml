pragma Singleton
import QtQuick

// The palette and the named pictures every view uses.
QtObject {
    readonly property color brand: "#f96969"
    readonly property color brandDark: "#e65349"
    readonly property color selection: "#ffaa2b"
    readonly property color titleText: "#1b1b1b"
    readonly property color secondaryText: "#666666"
    readonly property color tertiaryText: "#999999"
    readonly property color line: "#e8e8e8"
    readonly property color greyFill: "#eeeeee"
    readonly property color focusMark: "#1a5fd0"   // the keyboard focus ring
    readonly property real navigationBarHeight: 64   // status bar 20 + bar 44
    readonly property real tabBarHeight: 49

    // A picture by the name the app gives it ("zbk_place_head", "zbk_yd_1.png", "game_color").
    function picture(name) {
        if (!name)
            return ""
        return "qrc:/assets/" + name.replace(/\.png$/, "") + ".svg"
    }
}
