import QtQuick

// A scrolling form that keeps the focused text field above the on-screen keyboard.
Flickable {
    id: form
    readonly property var inputMethod: Qt.inputMethod // untyped: Qt does not describe its type to tools
    readonly property real keyboardHeight: inputMethod.visible ? inputMethod.keyboardRectangle.height : 0
    readonly property real visibleHeight: height - keyboardHeight
    property real fieldMargin: 10

    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // Scrolls just enough for `field` (an item inside the content) to be wholly visible.
    function ensureVisible(field) {
        if (!field)
            return
        const top = field.mapToItem(form.contentItem, 0, 0).y - fieldMargin
        const bottom = top + field.height + 2 * fieldMargin
        let y = form.contentY
        if (bottom > y + visibleHeight)
            y = bottom - visibleHeight
        if (top < y)
            y = top
        const maxY = Math.max(0, form.contentHeight + keyboardHeight - form.height)
        form.contentY = Math.max(0, Math.min(y, maxY))
    }

    Connections {
        target: form.Window.window
        function onActiveFocusItemChanged() {
            if (!form)
                return // the window's focus moves while this form is being destroyed
            const item = form.Window.activeFocusItem
            if (item && form.contentItem !== item && form.isInside(item))
                form.ensureVisible(item)
        }
    }
    onKeyboardHeightChanged: ensureVisible(Window.activeFocusItem)

    function isInside(item) {
        for (let p = item; p; p = p.parent)
            if (p === form.contentItem)
                return true
        return false
    }
}
