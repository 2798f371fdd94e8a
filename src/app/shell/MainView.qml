pragma ComponentBehavior: Bound

import QtQuick
import Ovenda.Kit
import Ovenda.Shell

// The four tabs, each its own navigation stack, over a white tab bar. Pushed detail pages
// hide the bar; `overlayHost` lies over everything so masks and panels cover the bar too.
// Screens open others through `navigator`, and the pages come from `screens`, so the shell
// knows no screen above it.
Item {
    id: main
    required property Screens screens
    readonly property alias controller: tabs
    readonly property alias navigator: navigator
    readonly property alias overlayHost: overlayHost
    readonly property var stacks: [homeStack, serverStack, searchStack, mineStack]
    readonly property var currentStack: stacks[tabs.currentIndex]

    MainViewController { id: tabs }

    Navigator {
        id: navigator
        overlayHost: overlayHost
        onGameDetailRequested: (gid, gameid, gamename) =>
            main.open(main.screens.gameDetail, { gid: gid, gameid: gameid, gamename: gamename })
        onH5GameDetailRequested: (gamename, gid, gameid) =>
            main.open(main.screens.h5GameDetail, { gid: gid, gameid: gameid, gamename: gamename })
        onPushPlayerRequested: game => main.open(main.screens.player, { gameModel: game, pushed: true })
        onPresentPlayerRequested: game => main.showPresented(main.screens.player, { gameModel: game, pushed: false })
        onTabRequested: tab => main.showTab(tab, false)
        onPushRequested: (screen, properties) => main.open(screen, properties)
        onPresentRequested: (screen, properties) => main.showPresented(screen, properties)
        onCloseRequested: screen => main.close(screen)
    }

    // A page is a component or an address; an unset address reads as "".
    function given(page) { return !!page && String(page) !== "" }

    // The page's component, loading it when the program names it by address; null, with a
    // warning, when there is none or it cannot be loaded.
    function componentOf(page) {
        if (!given(page)) {
            console.warn("the program gave no page for this screen")
            return null
        }
        const component = typeof page.createObject === "function" ? page : Qt.createComponent(page)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        return component
    }

    // Pushes a page on the shown tab's stack: the opener is its current page.
    function open(page, properties) {
        const component = componentOf(page)
        return component ? currentStack.push(component, Object.assign({ navigator: navigator }, properties)) : null
    }

    // Shows a page full screen over the tabs, sliding up; closing it slides it away again.
    function showPresented(page, properties) {
        const component = componentOf(page)
        if (!component)
            return null
        const holder = presentedComponent.createObject(overlayHost)
        holder.show(component, Object.assign({ navigator: navigator }, properties))
        return holder
    }

    // The overlay on top that covers the tabs: a presented screen or a panel that declares
    // `covering` (while it is open) and `goBack()` (closes it, or a step of it).
    function overlayOn(child) {
        const shown = child.item !== undefined ? child.item : child // a Loader shows its item
        return shown && shown.visible && shown.covering === true ? shown : null
    }
    readonly property var coveringOverlay: { // an Item that declares `covering` and `goBack()`
        for (let i = overlayHost.children.length - 1; i >= 0; --i) {
            const shown = overlayOn(overlayHost.children[i])
            if (shown)
                return shown
        }
        return null
    }
    // While an overlay covers the tabs, the keyboard stays in it, starting on its first
    // control once it is built; the control focused last before it has the focus again when
    // it goes.
    property Item focusBeforeCover: null
    // The control focused last in each tab, to have the focus again when its tab shows.
    property var focusInTab: [null, null, null, null]
    Connections {
        target: main.Window.window
        function onActiveFocusItemChanged() {
            const item = main.Window.window.activeFocusItem
            if (main.coveringOverlay || !item || !item.activeFocusOnTab)
                return
            main.focusBeforeCover = item
            const tab = main.stacks.findIndex(stack => main.isInside(item, stack))
            if (tab >= 0)
                main.focusInTab[tab] = item
        }
    }
    // Puts the keyboard in the tab shown: on the control it was on there last, if that is
    // still shown, else on the first control of the tab's page.
    function focusIntoTab(tab) {
        const stack = stacks[tab]
        const last = focusInTab[tab]
        if (last && last.visible && isInside(last, stack)) {
            last.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        const first = stack.nextItemInFocusChain(true)
        if (first && isInside(first, stack))
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    // Switches tab. The keyboard goes along when the switch hides the control it was on (a
    // tab on the bar that stays shown keeps it), and always for Ctrl+1…4.
    function showTab(tab, keyboard) {
        const item = Window.window ? Window.window.activeFocusItem : null
        const onControl = !!item && item.activeFocusOnTab
        tabs.selectTab(tab)
        if (keyboard || (onControl && !item.visible))
            focusIntoTab(tab)
    }
    function focusCover() {
        if (!coveringOverlay)
            return
        const first = coveringOverlay.nextItemInFocusChain(true)
        if (first && isInside(first, coveringOverlay))
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    onCoveringOverlayChanged: {
        if (coveringOverlay)
            coverBuilt.restart()
        else if (focusBeforeCover)
            focusBeforeCover.forceActiveFocus(Qt.OtherFocusReason)
    }
    Timer { id: coverBuilt; interval: 0; onTriggered: main.focusCover() } // once its page is made

    function isInside(item, ancestor) {
        for (let up = item; up; up = up.parent) {
            if (up === ancestor)
                return true
        }
        return false
    }

    // The page in view: the one on the overlay that covers the tabs, else the shown tab's
    // top page; for a navigation container, its top page.
    readonly property Item shownPage: {
        const cover = coveringOverlay
        const page = cover ? (cover.page ?? cover) : currentStack.currentItem
        const container = page as BaseNavVC
        return container ? container.currentItem : page
    }
    PageAnnouncer { page: main.shownPage }

    // Escape and Alt+Left: the overlay on top goes first, then the page pushed last.
    function goBack() {
        if (coveringOverlay)
            coveringOverlay.goBack()
        else if (currentStack.depth > 1)
            currentStack.pop()
    }
    // F5: the page shown reloads its list, when it has one.
    function refreshShown() {
        const page = coveringOverlay ?? currentStack.currentItem
        if (page && typeof page.refresh === "function")
            page.refresh()
    }
    // Ctrl+F: the search tab at its root, with the typing in its search box.
    function goToSearch() {
        main.showTab(Navigator.SearchTab, true)
        while (searchStack.depth > 1)
            searchStack.pop()
        const page = stacks[Navigator.SearchTab].currentItem
        if (page && typeof page.focusSearch === "function")
            page.focusSearch()
    }
    // The tabs and the search box are under an overlay while it covers them.
    Shortcut { sequences: ["Ctrl+1"]; enabled: !main.coveringOverlay; onActivated: main.showTab(0, true) }
    Shortcut { sequences: ["Ctrl+2"]; enabled: !main.coveringOverlay; onActivated: main.showTab(1, true) }
    Shortcut { sequences: ["Ctrl+3"]; enabled: !main.coveringOverlay; onActivated: main.showTab(2, true) }
    Shortcut { sequences: ["Ctrl+4"]; enabled: !main.coveringOverlay; onActivated: main.showTab(3, true) }
    Shortcut { sequences: ["Ctrl+F"]; enabled: !main.coveringOverlay; onActivated: main.goToSearch() }
    Shortcut { sequences: ["F5"]; onActivated: main.refreshShown() }

    function close(screen) {
        for (let i = 0; i < overlayHost.children.length; ++i) {
            const holder = overlayHost.children[i]
            if (holder.objectName === "presented" && holder.page === screen) {
                holder.dismiss()
                return
            }
        }
        // A pushed page lies in the content of the nearest stack above it.
        for (let item = screen.parent; item; item = item.parent) {
            const stack = item as BaseNavVC
            if (stack) {
                if (stack.currentItem === screen)
                    stack.pop()
                return
            }
        }
    }

    // Returns a new navigation stack whose root is `page`.
    function addNavigationItemForViewController(page) {
        return navComponent.createObject(pages, { initialItem: page })
    }

    // The tab's page from the program, else its title on a white page.
    function showTabRoot(stack, tab) {
        const page = [screens.homeTab, screens.openServerTab, screens.searchTab, screens.mineTab][tab]
        const component = given(page) ? componentOf(page) : null
        if (component)
            stack.setRoot(component, { navigator: navigator })
        else
            stack.setRoot(placeholderPage, { title: tabs.tabs[tab].title })
    }
    Component { id: placeholderPage; TabPage {} }

    Component {
        id: presentedComponent
        Item {
            id: holder
            objectName: "presented"
            width: main.width
            height: main.height
            y: main.height
            property Item page: null
            readonly property bool covering: true
            // Back pops what the presented container has pushed, then closes it.
            function goBack() {
                const container = holder.page as BaseNavVC
                if (container && container.depth > 1)
                    container.pop()
                else
                    dismiss()
            }
            function show(component, properties) {
                page = component.createObject(holder, properties)
                page.anchors.fill = holder
                slideIn.start()
            }
            function dismiss() { slideOut.start() }
            MouseArea { anchors.fill: parent; Accessible.ignored: true } // nothing under it takes touches
            NumberAnimation { id: slideIn; target: holder; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation {
                id: slideOut; target: holder; property: "y"; to: main.height; duration: 300; easing.type: Easing.InCubic
                onFinished: holder.destroy()
            }
        }
    }

    Item {
        id: pages
        objectName: "tabStacks"
        anchors.fill: parent
        anchors.bottomMargin: tabBar.visible ? tabBar.height : 0
        enabled: !main.coveringOverlay

        BaseNavVC { id: homeStack; objectName: "stack0"; anchors.fill: parent; visible: tabs.currentIndex === 0 }
        BaseNavVC { id: serverStack; objectName: "stack1"; anchors.fill: parent; visible: tabs.currentIndex === 1 }
        BaseNavVC { id: searchStack; objectName: "stack2"; anchors.fill: parent; visible: tabs.currentIndex === 2 }
        BaseNavVC { id: mineStack; objectName: "stack3"; anchors.fill: parent; visible: tabs.currentIndex === 3 }
    }

    // A tab's page is made the first time the tab is shown, as a phone's tab bar loads its
    // screens, so start-up asks only for the first tab's data.
    function showTabRootOnce(tab) {
        if (stacks[tab].depth === 0)
            showTabRoot(stacks[tab], tab)
    }
    Connections {
        target: tabs
        function onCurrentIndexChanged() { main.showTabRootOnce(tabs.currentIndex) }
    }
    Component.onCompleted: showTabRootOnce(tabs.currentIndex)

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
        enabled: !main.coveringOverlay

        Rectangle { width: parent.width; height: 0.5; color: "#d0d0d0" }

        Row {
            anchors.fill: parent
            Repeater {
                model: tabs.tabs
                delegate: Item {
                    id: tab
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
                        sourceSize.width: 50
                        sourceSize.height: 50
                        source: Theme.picture(tab.selected ? tab.modelData.selectedImage : tab.modelData.image)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 33
                        text: tab.modelData.title
                        font.pixelSize: 10
                        color: tab.selected ? Theme.brand : "#929292"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: main.showTab(tab.index, false)
                        activeFocusOnTab: true
                        Accessible.role: Accessible.PageTab
                        Accessible.name: tab.modelData.title
                        Accessible.selected: tab.selected
                        Accessible.onPressAction: main.showTab(tab.index, false)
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
