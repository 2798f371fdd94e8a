import QtQuick
import QtQuick.Layouts
import Ovenda.Kit
import Ovenda.Shell

// The four tabs, each its own navigation stack, over a white tab bar. Pushed detail pages
// hide the bar; `overlayHost` lies over everything so masks and panels cover the bar too.
Item {
    id: main
    readonly property alias controller: tabs
    readonly property alias overlayHost: overlayHost
    readonly property var stacks: [homeStack, serverStack, searchStack, mineStack]
    readonly property var currentStack: stacks[tabs.currentIndex]

    MainViewController { id: tabs }

    // Returns a new navigation stack whose root is `page`.
    function addNavigationItemForViewController(page) {
        return navComponent.createObject(pages, { initialItem: page })
    }

    StackLayout {
        id: pages
        objectName: "tabStacks"
        anchors.fill: parent
        anchors.bottomMargin: tabBar.visible ? tabBar.height : 0
        currentIndex: tabs.currentIndex

        BaseNavVC { id: homeStack; objectName: "stack0"; initialItem: TabPage { title: "游戏" } }
        BaseNavVC { id: serverStack; objectName: "stack1"; initialItem: TabPage { title: "开服" } }
        BaseNavVC { id: searchStack; objectName: "stack2"; initialItem: TabPage { title: "搜索" } }
        BaseNavVC { id: mineStack; objectName: "stack3"; initialItem: TabPage { title: "我的" } }
    }

    Component {
        id: navComponent
        BaseNavVC {}
    }

    Rectangle {
        id: tabBar
        objectName: "tabBar"
        visible: main.currentStack.depth <= 1
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.tabBarHeight
        color: "white"

        Rectangle { width: parent.width; height: 0.5; color: "#d0d0d0" }

        Row {
            anchors.fill: parent
            Repeater {
                model: tabs.tabs
                delegate: Item {
                    required property int index
                    required property var modelData
                    readonly property bool selected: index === tabs.currentIndex
                    objectName: "tab" + index
                    width: tabBar.width / 4
                    height: tabBar.height

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 6
                        width: 25
                        height: 25
                        sourceSize: Qt.size(50, 50)
                        source: Theme.picture(parent.selected ? modelData.selectedImage : modelData.image)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 33
                        text: modelData.title
                        font.pixelSize: 10
                        color: parent.selected ? Theme.brand : "#929292"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: tabs.selectTab(index)
                    }
                }
            }
        }
    }

    Item {
        id: overlayHost
        objectName: "overlayHost"
        anchors.fill: parent
    }
}
