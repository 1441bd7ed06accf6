import QtQuick
import Corvane

// The user's support: the card that invites a new ticket (or a word with
// the support bot), then the user's tickets. Pulling the list down loads
// them again, as does coming back from any page opened here.
AuroraBackground {
    id: screen
    property PageStack pageStack
    readonly property SupportViewModel model: SupportViewModel {}
    readonly property PullRefreshGesture pull: PullRefreshGesture {
        contentY: scroller.contentY
        dragging: scroller.dragging
        refreshing: screen.model.refreshing
        onRefreshRequested: screen.model.reload()
    }

    // The page opened from this one; when it closes, or gives way to another
    // (the new ticket's own page), the tickets may have changed.
    readonly property Item pageAbove: {
        const pages = pageStack ? pageStack.stacked : []
        const at = pages.indexOf(screen)
        return at >= 0 && at + 1 < pages.length ? pages[at + 1] : null
    }
    property Item lastPageAbove: null
    onPageAboveChanged: {
        const stillHere = pageStack && pageStack.stacked.indexOf(screen) >= 0
        if (lastPageAbove && stillHere)
            model.reload()
        lastPageAbove = pageAbove
    }
    Component.onCompleted: model.reload()

    function openTicket(id, title) {
        pageStack.push(ticketPage, { ticketId: id, title: title })
    }

    Component {
        id: newTicketPage
        NewTicketScreen {
            onTicketCreated: (id, title) => screen.pageStack.replace(ticketPage, { ticketId: id, title: title })
        }
    }
    Component {
        id: ticketPage
        TicketScreen {}
    }

    Flickable {
        id: scroller
        objectName: "supportScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 8 + 28
        // Always pullable, even when everything fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 44, 620)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 0

            PageHeader {
                width: parent.width
                title: screen.model.title
                onBack: screen.pageStack.pop()
            }
            Item { width: 1; height: 14 }

            GlassCard {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 8
                    Heading {
                        width: parent.width
                        size: 18
                        text: screen.model.introHeading
                        wrapMode: Text.Wrap
                    }
                    BodyText {
                        width: parent.width
                        text: screen.model.introText
                        color: CvTheme.textSecondary
                        lineHeight: 1.25
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 6 }
                    GradientButton {
                        objectName: "writeButton"
                        width: parent.width
                        label: screen.model.writeText
                        action: () => screen.pageStack.push(newTicketPage, {})
                    }
                    TextButton {
                        objectName: "telegramButton"
                        visible: screen.model.telegramShown
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: screen.model.telegramText
                        onClicked: screen.model.openTelegram()
                    }
                }
            }
            Item { width: 1; height: 22 }

            Spinner {
                objectName: "ticketsSpinner"
                visible: screen.model.body === "loading"
                anchors.horizontalCenter: parent.horizontalCenter
                color: CvTheme.accent
            }
            Info {
                objectName: "ticketsError"
                visible: screen.model.body === "error"
                width: parent.width
                icon: "offline"
                text: screen.model.error
                retryText: screen.model.retryText
                onRetry: screen.model.reload()
            }
            Info {
                objectName: "ticketsEmpty"
                visible: screen.model.body === "empty"
                width: parent.width
                icon: "chat"
                text: screen.model.emptyText
            }

            Column {
                objectName: "ticketList"
                visible: screen.model.body === "list"
                width: parent.width
                spacing: 10

                Heading {
                    size: 17
                    text: screen.model.listHeading
                }
                Repeater {
                    model: screen.model.tickets
                    SupportTicketTile {
                        required property var ticketId
                        objectName: "ticket-" + ticketId
                        width: parent.width
                        onTapped: screen.openTicket(ticketId, title)
                    }
                }
            }
        }
    }

    PullRefreshSpinner {
        gesture: screen.pull
    }
}
