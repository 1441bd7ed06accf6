import QtQuick
import Corvane

// A refreshable list of the panel (LoadList): the optional header, then the
// failure, the spinner, the empty text or one card per record. Only the
// cards on screen exist, however long the list.
Item {
    id: root
    property QtObject list
    property Component header: null
    property Component delegate

    readonly property PullRefreshGesture pull: PullRefreshGesture {
        contentY: view.contentY - view.originY
        dragging: view.dragging
        refreshing: root.list ? root.list.refreshing : false
        onRefreshRequested: root.list.reload()
    }

    ListView {
        id: view
        objectName: "loadListView"
        anchors.fill: parent
        anchors.leftMargin: Math.max(16, (parent.width - 680) / 2)
        anchors.rightMargin: anchors.leftMargin
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        spacing: 10
        model: root.list && root.list.body === "list" ? root.list.items : null
        delegate: root.delegate

        header: Column {
            width: view.width
            topPadding: 12
            bottomPadding: 10
            spacing: 10
            Loader {
                width: parent.width
                active: root.header !== null
                sourceComponent: root.header
            }
            ErrorCard {
                visible: root.list && root.list.body === "error"
                text: root.list ? root.list.error : ""
            }
            PanelSpinner {
                visible: root.list && root.list.body === "loading"
                room: 40
            }
            BodyText {
                objectName: "emptyText"
                visible: root.list && root.list.body === "empty"
                width: parent.width
                topPadding: 30
                bottomPadding: 30
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.list ? root.list.emptyText : ""
                color: CvTheme.textSecondary
            }
        }
        footer: Item { width: 1; height: 24 }
    }

    PullRefreshSpinner {
        gesture: root.pull
    }
}
