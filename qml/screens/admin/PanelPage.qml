import QtQuick
import Corvane

// A tab's scrolling content that can always be pulled down to refresh.
Item {
    id: page
    default property alias content: column.data
    property bool refreshing: false
    signal refreshRequested

    readonly property PullRefreshGesture pull: PullRefreshGesture {
        contentY: scroller.contentY
        dragging: scroller.dragging
        refreshing: page.refreshing
        onRefreshRequested: page.refreshRequested()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 32, 680)
            x: (scroller.width - width) / 2
            y: 12
            spacing: 12
        }
    }

    PullRefreshSpinner {
        gesture: page.pull
    }
}
