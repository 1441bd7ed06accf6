import QtQuick
import Corvane

// The chrome around every page: the title bar on top, the page below, the
// page's notices, a thin border over everything and the resize band along
// the edges (off while maximised, when there is nothing to resize).
Rectangle {
    id: frame
    default property alias content: body.data

    color: CvTheme.background

    TitleBar {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
        clip: true

        MessageBar {
            z: 1
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: CvTheme.withOpacity(CvTheme.lineStrong, 0.7)
    }

    ResizeBand {
        anchors.fill: parent
        windowManager: WindowManager
        visible: !titleBar.maximized
    }
}
