import QtQuick
import Ovenda.Kit

// Says the title of the page that comes into view (pushed, popped back to, presented, or on
// the tab switched to), so a screen-reader user hears the screen change. A page whose title
// arrives after it shows is said once the title is there.
QtObject {
    id: announcer
    required property Item page // the page in view; null while there is none
    readonly property string title: titleOf(page)
    property Item said: null // the page whose title was said last

    function titleOf(shown) { // an Item; untyped, as pages add `title` as they like
        const title = shown ? shown.title : undefined
        return typeof title === "string" ? title.trim() : ""
    }
    // Read afresh: when the page changes, the `title` binding may not have followed yet.
    function sayShown() {
        const title = titleOf(announcer.page)
        if (title === "" || announcer.page === announcer.said)
            return
        announcer.said = announcer.page
        OverlayCenter.announcements.say(title)
    }
    onPageChanged: sayShown()
    onTitleChanged: sayShown()
}
