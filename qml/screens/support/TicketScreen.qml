import QtQuick
import Corvane

// One of the user's tickets: its subject over its conversation.
AuroraBackground {
    id: page
    property PageStack pageStack
    property int ticketId
    property string title

    PageHeader {
        id: header
        x: 22
        y: 8
        width: parent.width - 44
        title: page.title
        onBack: page.pageStack.pop()
    }

    SupportChat {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        model: TicketChatModel { ticketId: page.ticketId }
    }
}
