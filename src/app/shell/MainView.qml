import QtQuick
import QtQuick.Layouts
import Ovenda.Kit
import Ovenda.Home
import Ovenda.Shell
import Ovenda.Home
import Ovenda.Discover

// The four tabs, each its own navigation stack, over a white tab bar. Pushed detail pages
// hide the bar; `overlayHost` lies over everything so masks and panels cover the bar too.
// Screens open other screens by name through `pushRoute` and `present`, so no screen
// module needs to know another.
Item {
    id: main
    readonly property alias controller: tabs
    readonly property alias overlayHost: overlayHost
    readonly property var stacks: [homeStack, serverStack, searchStack, mineStack]
    readonly property var currentStack: stacks[tabs.currentIndex]

    // Screen name → the component of its view.
    readonly property var routes: ({
        "GameDetailVC": gameDetailPage,
        "H5GameDetailVC": h5GameDetailPage,
        "PlayH5GameVC": playH5GamePage
    })
    Component { id: gameDetailPage; GameDetailView {} }
    Component { id: h5GameDetailPage; H5GameDetailView {} }
    Component { id: playH5GamePage; PlayH5GameView {} }

    MainViewController { id: tabs }

    function selectTab(index) { tabs.selectTab(index) }

    // Pushes the screen called `name` onto `nav` (the opener's stack).
    function pushRoute(nav, name, properties) {
        if (!routes[name]) {
            console.warn("no screen called", name)
            return null
        }
        return nav.push(routes[name], properties)
    }

    // Shows the screen called `name` full screen over the tabs, sliding up. It gets
    // `shell` and `presentation`, whose dismiss() slides it away again.
    function present(name, properties) {
        if (!routes[name]) {
            console.warn("no screen called", name)
            return null
        }
        const holder = presentedComponent.createObject(overlayHost)
        holder.show(routes[name], Object.assign({ shell: main, presentation: holder }, properties || {}))
        return holder
    }

    // Returns a new navigation stack whose root is `page`.
    function addNavigationItemForViewController(page) {
        return navComponent.createObject(pages, { initialItem: page, shell: main })
    }

    Component {
        id: presentedComponent
        Item {
            id: holder
            objectName: "presented"
            width: main.width
            height: main.height
            y: main.height
            property Item page: null
            function show(component, properties) {
                page = component.createObject(holder, properties)
                page.anchors.fill = holder
                slideIn.start()
            }
            function dismiss() { slideOut.start() }
            MouseArea { anchors.fill: parent } // nothing under it takes touches
            NumberAnimation on y { id: slideIn; running: false; to: 0; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation on y {
                id: slideOut; running: false; to: main.height; duration: 300; easing.type: Easing.InCubic
                onFinished: holder.destroy()
            }
        }
    }

    StackLayout {
        id: pages
        objectName: "tabStacks"
        anchors.fill: parent
        anchors.bottomMargin: tabBar.visible ? tabBar.height : 0
        currentIndex: tabs.currentIndex

        BaseNavVC { id: homeStack; objectName: "stack0"; shell: main; initialItem: HomeView { nav: homeStack; shell: main } }
        BaseNavVC { id: serverStack; objectName: "stack1"; shell: main; initialItem: TabPage { title: "开服"; nav: serverStack; shell: main } }
        BaseNavVC { id: searchStack; objectName: "stack2"; shell: main; initialItem: TabPage { title: "搜索"; nav: searchStack; shell: main } }
        BaseNavVC { id: mineStack; objectName: "stack3"; shell: main; initialItem: TabPage { title: "我的"; nav: mineStack; shell: main } }
    }

    Component {
        id: navComponent
        BaseNavVC { shell: main }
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
