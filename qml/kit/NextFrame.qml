import QtQuick

// Runs an action once the next frame is on the screen, when what was just
// laid out has its final place; at once where there is no window.
Item {
    id: waiter

    function then(action) {
        const window = waiter.Window.window
        if (!window) {
            action()
            return
        }
        const once = function() {
            window.frameSwapped.disconnect(once)
            action()
        }
        window.frameSwapped.connect(once)
        window.update()
    }
}
