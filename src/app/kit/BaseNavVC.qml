import QtQuick
import QtQuick.Controls

// One navigation stack with the app's bar look. Pages expose `title`; a page that draws
// its own top bar sets `navigationBarHidden: true`. A page is pushed with the properties
// it declares, its navigator among them.
Item {
    id: nav
    property alias initialItem: stack.initialItem
    readonly property alias depth: stack.depth
    readonly property alias currentItem: stack.currentItem
    property Item backImage: null // kept for parity with the phone build; nothing sets it

    function push(page, properties) { return stack.push(page, properties || {}) }
    function pop() { if (stack.depth > 1) stack.pop() }
    // Makes a page created from `page` the root, without a transition.
    function setRoot(page, properties) {
        stack.clear()
        return stack.push(page, properties || {}, StackView.Immediate)
    }

    // Pages are plain items that may declare `navigationBarHidden` and `title`.
    function pageProperty(page, name) { return page ? page[name] : undefined }
    readonly property bool barHidden: pageProperty(stack.currentItem, "navigationBarHidden") === true

    NavBar {
        id: bar
        objectName: "navigationBar"
        visible: !nav.barHidden
        width: parent.width
        title: nav.pageProperty(stack.currentItem, "title") ?? ""
        showBack: stack.depth > 1
        onBack: nav.pop()
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        anchors.topMargin: nav.barHidden ? 0 : bar.height
        clip: true
    }
}
