import QtQuick

// The pages under the title bar, the top one filling the stack. A pushed
// page slides in from the right over 400 ms while the one below slides out
// to the left; popping runs the same moves backwards. A page that declares
// `pageStack` is handed the stack, so it can open and close pages itself.
//
// A few lines of our own in place of the controls library's stack view:
// importing that library alone took about a fifth of the start-up.
FocusScope {
    id: stack

    readonly property int depth: stacked.length
    readonly property Item currentItem: stacked.length > 0 ? stacked[stacked.length - 1] : null
    readonly property bool busy: move.running

    // Bottom first; replaced, never changed in place, so the bindings above follow.
    property var stacked: []
    // What is left to do once the move ends: hide the page that went under,
    // or destroy the one taken off.
    property var afterMove: null

    // Esc is the back arrow of the page on top. A sheet or dialog open on
    // that page holds the focus and takes Esc first.
    Keys.onEscapePressed: event => {
        event.accepted = depth > 1
        if (event.accepted)
            pop()
    }

    // Returns the new page, or null when the component could not make one.
    function push(component, properties, immediate) {
        settle()
        const page = create(component, properties)
        if (!page)
            return null
        const below = currentItem
        stacked = stacked.concat([page])
        page.focus = true
        if (below)
            slide(page, width, below, -width, () => { below.visible = false }, immediate)
        return page
    }

    // Puts a new page in place of the top one, which slides out as the new
    // one slides in, as if the new one had been pushed; back from the new
    // page leads to the page under the old one. Returns the new page, or
    // null (leaving the stack as it was). The component must not be one
    // declared inside the old page: a page made in that page's context stops
    // working once the old page is gone.
    function replace(component, properties) {
        if (stacked.length < 1)
            return push(component, properties)
        settle()
        const page = create(component, properties)
        if (!page)
            return null
        const old = currentItem
        stacked = stacked.slice(0, -1).concat([page])
        page.focus = true
        slide(page, width, old, -width, () => { old.visible = false; old.destroy() })
        return page
    }

    // Takes the top page off, unless it is the last one.
    function pop(immediate) {
        if (stacked.length < 2)
            return
        settle()
        const top = currentItem
        stacked = stacked.slice(0, -1)
        const below = currentItem
        below.visible = true
        below.focus = true
        slide(below, -width, top, width, () => { top.visible = false; top.destroy() }, immediate)
    }

    function create(component, properties) {
        const page = component.createObject(stack, properties || {})
        if (!page) {
            console.error("page not created:", component.errorString())
            return null
        }
        page.width = Qt.binding(() => stack.width)
        page.height = Qt.binding(() => stack.height)
        if ("pageStack" in page)
            page.pageStack = stack
        return page
    }

    function clear() {
        settle()
        for (const page of stacked) {
            page.visible = false
            page.destroy()
        }
        stacked = []
    }

    function slide(entering, enteringFrom, leaving, leavingTo, then, immediate) {
        leaving.x = 0
        if (immediate) {
            entering.x = 0
            then()
            return
        }
        entering.x = enteringFrom
        afterMove = then
        enter.target = entering
        enter.from = enteringFrom
        leave.target = leaving
        leave.to = leavingTo
        move.start()
    }

    // A new push or pop first ends the move under way, so no page is left
    // halfway or shown under another.
    function settle() {
        if (move.running)
            move.complete()
        finishMove()
    }

    function finishMove() {
        const then = afterMove
        afterMove = null
        if (then)
            then()
    }

    ParallelAnimation {
        id: move
        onStopped: stack.finishMove()

        NumberAnimation {
            id: enter
            property: "x"
            to: 0
            duration: 400
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: leave
            property: "x"
            from: 0
            duration: 400
            easing.type: Easing.OutCubic
        }
    }
}
