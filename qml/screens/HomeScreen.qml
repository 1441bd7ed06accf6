import QtQuick
import Corvane

// The signed-in user's page: the connect ring, the state in words, the
// whitelist switch, notices, the server card and the subscription card on
// the aurora tinted with the status colour. Pulling the list down refreshes
// the account; the server card opens the server sheet.
AuroraBackground {
    id: screen
    signal settingsRequested()
    readonly property HomeViewModel model: HomeViewModel {}
    readonly property PullRefreshGesture pull: PullRefreshGesture {
        contentY: scroller.contentY
        dragging: scroller.dragging
        refreshing: screen.model.refreshing
        onRefreshRequested: screen.model.refresh()
    }

    tint: model.statusColor

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        // Always pullable, even when everything fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 40, 520)
            x: (scroller.width - width) / 2
            y: 12
            spacing: 14

            Item {
                width: parent.width
                height: settings.height
                SettingsButton {
                    id: settings
                    objectName: "tourSettings"
                    anchors.right: parent.right
                    onTapped: screen.settingsRequested()
                }
            }

            ConnectRing {
                objectName: "tourRing"
                anchors.horizontalCenter: parent.horizontalCenter
                statusText: screen.model.heading
            }

            StatusBlock {
                width: parent.width
                model: screen.model
            }

            Item { width: 1; height: 4 }

            WhitelistToggle {
                objectName: "tourWhitelist"
                width: parent.width
                model: screen.model
            }

            ErrorNotice {
                objectName: "errorNotice"
                visible: screen.model.errorText !== ""
                width: parent.width
                text: screen.model.errorText
            }

            UpdateCard {
                objectName: "updateCard"
                width: parent.width
            }

            AnnouncementCard {
                visible: screen.model.hasAnnouncement
                width: parent.width
                model: screen.model
            }

            ServerCard {
                objectName: "tourServerCard"
                width: parent.width
                model: screen.model
                onTapped: {
                    screen.model.openServerSheet()
                    sheet.open()
                }
            }

            SubscriptionCard {
                objectName: "tourSubscription"
                visible: screen.model.hasAccount
                width: parent.width
                model: screen.model
            }
        }
    }

    PullRefreshSpinner {
        gesture: screen.pull
    }

    ServerSheet {
        id: sheet
        objectName: "serverSheet"
        anchors.fill: parent
    }
}
