import QtQuick
import Corvane

// "Поддержка": the ticket counters, the search, the status chips and the
// tickets. A tapped ticket opens on its own page; coming back loads the
// desk again, since the ticket may have changed there.
Item {
    id: tab
    property PageStack pageStack
    readonly property SupportDeskViewModel model: SupportDeskViewModel {}

    readonly property PullRefreshGesture pull: PullRefreshGesture {
        contentY: view.contentY - view.originY
        dragging: view.dragging
        refreshing: tab.model.refreshing
        onRefreshRequested: tab.model.load()
    }

    function openTicket(id) {
        const page = pageStack.push(ticketPage, { ticketId: id })
        if (page)
            page.closed.connect(tab.model.load)
    }

    Component {
        id: ticketPage
        AdminTicketScreen {}
    }

    ListView {
        id: view
        objectName: "deskList"
        anchors.fill: parent
        anchors.leftMargin: Math.max(16, (parent.width - 680) / 2)
        anchors.rightMargin: anchors.leftMargin
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        spacing: 10
        model: tab.model.body === "list" ? tab.model.tickets : null

        header: Column {
            width: view.width
            topPadding: 12
            bottomPadding: 10
            spacing: 12

            Row {
                objectName: "deskStats"
                visible: tab.model.stats.length > 0
                width: parent.width
                spacing: 10
                Repeater {
                    model: tab.model.stats
                    StatCard {
                        required property var modelData
                        width: (parent.width - 2 * parent.spacing) / 3
                        label: modelData.label
                        value: modelData.value
                        tint: CvTheme[modelData.colorRole]
                    }
                }
            }

            CvTextField {
                objectName: "deskSearch"
                width: parent.width
                label: tab.model.searchHint
                textLeft: 50
                onTextChanged: tab.model.typeSearch(text)
                LineIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    color: CvTheme.textSecondary
                    size: 20
                }
            }

            DeskFilterChips {
                width: parent.width
                filters: tab.model.filters
                onChosen: key => tab.model.chooseStatus(key)
            }

            BodyText {
                objectName: "deskError"
                visible: tab.model.body === "error"
                width: parent.width
                topPadding: 30
                bottomPadding: 30
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: tab.model.error
                color: CvTheme.error
            }
            PanelSpinner {
                visible: tab.model.body === "loading"
                room: 40
            }
            BodyText {
                objectName: "deskEmpty"
                visible: tab.model.body === "empty"
                width: parent.width
                topPadding: 30
                bottomPadding: 30
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: tab.model.emptyText
                color: CvTheme.textSecondary
            }
        }

        delegate: SupportTicketTile {
            required property var ticketId
            objectName: "deskTicket-" + ticketId
            width: ListView.view.width
            onTapped: tab.openTicket(ticketId)
        }
        footer: Item { width: 1; height: 24 }
    }

    PullRefreshSpinner {
        gesture: tab.pull
    }
}
