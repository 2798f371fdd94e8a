pragma ComponentBehavior: Bound
import QtQuick

// The app's logged-out first frame as static items and nothing else: the red top bar with the
// search box and "分享", the "手游" / "H5dov" switch, the loading box, and the tab bar, with the
// same sizes, colours, fonts and pictures. No controllers, stacks, layers or data: what
// drawing that screen costs a bare Qt Quick program.
Rectangle {
    id: screen
    readonly property color brand: "#f96969"
    function picture(name) { return "qrc:/assets/" + name + ".svg" }
    width: 375
    height: 667
    color: "white"

    Rectangle {
        width: screen.width
        height: 64
        color: screen.brand
        Rectangle {
            x: 30
            y: 27
            width: screen.width - 110
            height: 30
            radius: 15
            color: "white"
            Image {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceSize.width: 40
                sourceSize.height: 40
                source: screen.picture("zbk_mine_search")
            }
            Text {
                x: 38
                anchors.verticalCenter: parent.verticalCenter
                text: "请输入关键字"
                font.pixelSize: 13
                color: "#666666"
            }
        }
        Row {
            x: screen.width - 70
            y: 27
            height: 30
            spacing: 3
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                sourceSize.width: 32
                sourceSize.height: 32
                source: screen.picture("zbk_home_share")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "分享"
                color: "white"
                font.pixelSize: 13
            }
        }
    }

    Rectangle {
        y: 64
        width: screen.width
        height: 50
        color: "#eeeeee"
        Rectangle {
            anchors.centerIn: parent
            width: 200
            height: 29
            radius: 4
            border.width: 1
            border.color: screen.brand
            clip: true
            Row {
                anchors.fill: parent
                Rectangle {
                    width: 100
                    height: 29
                    radius: 4
                    color: screen.brand
                    Text { anchors.centerIn: parent; text: "手游"; font.pixelSize: 13; color: "white" }
                }
                Rectangle {
                    width: 100
                    height: 29
                    radius: 4
                    color: "transparent"
                    Text { anchors.centerIn: parent; text: "H5dov"; font.pixelSize: 13; color: screen.brand }
                }
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 100
        height: 100
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.75)
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 14
            width: 40
            height: 40
            Repeater {
                model: 12
                Rectangle {
                    id: bar
                    required property int index
                    x: 18.5
                    width: 3
                    height: 10
                    radius: 1.5
                    color: "white"
                    opacity: 1 - bar.index / 13
                    transform: Rotation { origin.x: 1.5; origin.y: 20; angle: -30 * bar.index }
                }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 66
            text: "加载中..."
            color: "white"
            font.pixelSize: 14
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: screen.width
        height: 49
        color: "white"
        Rectangle { width: parent.width; height: 0.5; color: "#d0d0d0" }
        Row {
            anchors.fill: parent
            Repeater {
                model: [["游戏", "game_color"], ["开服", "server"], ["搜索", "search"], ["我的", "mine"]]
                Item {
                    id: tab
                    required property var modelData
                    required property int index
                    width: screen.width / 4
                    height: 49
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 6
                        width: 25
                        height: 25
                        sourceSize.width: 50
                        sourceSize.height: 50
                        source: screen.picture(tab.modelData[1])
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 33
                        text: tab.modelData[0]
                        font.pixelSize: 10
                        color: tab.index === 0 ? screen.brand : "#929292"
                    }
                }
            }
        }
    }
}
