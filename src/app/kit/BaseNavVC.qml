import QtQuick
import Ovenda.Kit

// One navigation stack with the app's bar look. Pages expose `title`; a page that draws
// its own top bar sets `navigationBarHidden: true`. A page is pushed with the properties
// it declares, its navigator among them. A pushed page slides in from the right over the
// one it covers, which takes no keys from then on and is hidden once covered; popping
// slides it back out and destroys it. The keyboard goes into the page pushed, and back to
// the control that opened it when it is popped.
// Written on plain items, so start-up loads no controls library.
Item {
    id: nav
    property Component initialItem: null // made the root once built
    readonly property int depth: pages.length
    readonly property Item currentItem: pages.length > 0 ? pages[pages.length - 1] : null
    readonly property bool busy: slide.running
    property Item backImage: null // kept for parity with the phone build; nothing sets it

    property var pages: [] // bottom first; replaced, never changed in place, so bindings follow

    // `page` is a component. Returns the new page, or null.
    function push(page, properties) { return place(page, properties, true) }
    function pop() {
        if (pages.length <= 1)
            return
        finishSlide()
        const top = currentItem
        pages = pages.slice(0, -1)
        const shown = currentItem
        shown.visible = true
        shown.enabled = true
        const opener = openers[openers.length - 1]
        openers = openers.slice(0, -1)
        if (opener || keyboardInside(top))
            focusBack(shown, opener)
        startSlide(shown, -content.width, top, content.width, () => top.destroy())
    }
    // Makes a page created from `page` the root, without a transition.
    function setRoot(page, properties) {
        clear()
        return place(page, properties, false)
    }
    function clear() {
        finishSlide()
        const old = pages
        pages = []
        openers = []
        for (let i = 0; i < old.length; ++i)
            old[i].destroy()
    }

    function place(page, properties, animated) {
        finishSlide()
        const item = page.createObject(content, properties || {})
        if (!item) {
            console.warn("the page could not be made")
            return null
        }
        item.width = Qt.binding(() => content.width)
        item.height = Qt.binding(() => content.height)
        const covered = currentItem
        pages = pages.concat([item])
        if (!covered)
            return item
        // The keyboard goes to the new page, and back to the control that opened it after.
        const keyboard = keyboardInside(covered)
        openers = openers.concat([keyboard ? focusedItem() : null])
        if (keyboard)
            focusFirst(item)
        covered.enabled = false // off the Tab path at once, while it still slides away
        if (animated)
            startSlide(item, content.width, covered, -content.width, () => { covered.visible = false })
        else
            covered.visible = false
        return item
    }

    // The control that had the keyboard when each page above the root was pushed, or null.
    property var openers: []
    function focusedItem() { return nav.Window.window ? nav.Window.window.activeFocusItem : null }
    function isInside(item, ancestor) {
        for (let up = item; up; up = up.parent) {
            if (up === ancestor)
                return true
        }
        return false
    }
    // Whether a control inside `page` (or its bar) has the keyboard.
    function keyboardInside(page) {
        const item = focusedItem()
        return !!item && item.activeFocusOnTab && (isInside(item, page) || isInside(item, bar))
    }
    // The first control of the bar shown over `page`, else of the page, has the keyboard.
    function focusFirst(page) {
        for (const root of [bar, page]) {
            const first = root.visible ? root.nextItemInFocusChain(true) : null
            if (first && isInside(first, root)) {
                first.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
    function focusBack(page, opener) {
        if (opener && opener.visible && isInside(opener, page))
            opener.forceActiveFocus(Qt.BacktabFocusReason)
        else
            focusFirst(page)
    }

    // Slides `incoming` from `from` to 0 and `outgoing` from 0 to `to`, then runs `done`.
    property Item entering: null
    property Item leaving: null
    property var afterSlide: null
    function startSlide(incoming, from, outgoing, to, done) {
        entering = incoming
        leaving = outgoing
        incoming.x = from
        enter.from = from
        exit.to = to
        afterSlide = done
        slide.start()
    }
    // Ends a running slide at once, so a new push or pop starts from settled pages.
    function finishSlide() {
        if (!slide.running)
            return
        slide.stop()
        settle()
    }
    function settle() {
        nav.entering.x = 0
        nav.leaving.x = 0
        const done = afterSlide
        afterSlide = null
        if (done)
            done()
    }

    ParallelAnimation {
        id: slide
        NumberAnimation { id: enter; target: nav.entering; property: "x"; to: 0; duration: 400; easing.type: Easing.OutCubic }
        NumberAnimation { id: exit; target: nav.leaving; property: "x"; from: 0; duration: 400; easing.type: Easing.OutCubic }
        onFinished: nav.settle()
    }

    // Pages may declare `navigationBarHidden`, `title` and `offlineNotice` (the text of the
    // offline bar while the page shows a stored copy).
    function pageProperty(page, name) { return page ? page[name] : undefined }
    readonly property bool barHidden: pageProperty(currentItem, "navigationBarHidden") === true

    Component.onCompleted: if (initialItem) setRoot(initialItem)

    // Made the first time a page shows it, then kept: a stack whose pages draw their own
    // top bars (the home tab) or that has no page yet costs start-up no bar, and no bold
    // title font.
    Loader {
        id: bar
        visible: !nav.barHidden
        width: parent.width
        height: Theme.navigationBarHeight
        active: nav.currentItem !== null && !nav.barHidden
        onLoaded: active = true
        // qmllint disable unqualified
        sourceComponent: NavBar {
            objectName: "navigationBar"
            title: nav.pageProperty(nav.currentItem, "title") ?? ""
            showBack: nav.depth > 1
            onBack: nav.pop()
        }
        // qmllint enable unqualified
    }

    OfflineBar {
        id: offlineBar
        objectName: "navOfflineBar"
        y: bar.height
        width: parent.width
        allowed: !nav.barHidden // a page with a top bar of its own places the bar itself
        text: nav.pageProperty(nav.currentItem, "offlineNotice") ?? ""
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.topMargin: nav.barHidden ? 0 : bar.height + offlineBar.height
        clip: true
    }
}
