import QtQuick
import Corvane

// One of the user's tickets: its title over the conversation with support.
AuroraBackground {
    id: screen
    property PageStack pageStack
    property double ticketId: 0
    property string title
    readonly property TicketChatModel chatModel: TicketChatModel {
        ticketId: screen.ticketId
    }

    PageHeader {
        id: header
        x: column.x
        y: 8
        width: column.width
        title: screen.title
        onBack: screen.pageStack.pop()
    }

    Item {
        id: column
        width: Math.min(parent.width - 44, 620)
        x: (parent.width - width) / 2
        anchors.top: header.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom

        SupportChat {
            anchors.fill: parent
            model: screen.chatModel
        }
    }
}
