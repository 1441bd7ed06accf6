import QtQuick
import Corvane

// A ticket on the staff's desk: its number and subject, the status menu,
// and the conversation under the owner's card, the staff's replies on the
// right. Closing it tells the desk, which loads again.
AuroraBackground {
    id: screen
    property PageStack pageStack
    property double ticketId: 0
    readonly property AdminTicketChatModel chatModel: AdminTicketChatModel {
        ticketId: screen.ticketId
    }
    // The page is gone, by its back arrow or by Esc.
    signal closed
    Component.onDestruction: closed()

    PageHeader {
        id: header
        x: column.x
        y: 8
        width: column.width
        title: screen.chatModel.title
        onBack: screen.pageStack.pop()

        Rectangle {
            objectName: "ticketMenuButton"
            width: 40
            height: 40
            radius: 12
            color: menuArea.containsMouse || statusMenu.open ? CvTheme.withOpacity(CvTheme.text, 0.08)
                                                            : "transparent"
            LineIcon {
                anchors.centerIn: parent
                name: "more"
                color: CvTheme.text
                size: 22
                lineWidth: 3
            }
            Pressable {
                id: menuArea
                name: "Меню"
                hoverEnabled: true
                onActivated: statusMenu.open = !statusMenu.open
            }
        }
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
            threadHeader: Component {
                UserCard {
                    model: screen.chatModel
                }
            }
        }
    }

    TicketStatusMenu {
        id: statusMenu
        anchors.fill: parent
        anchors.rightMargin: parent.width - column.x - column.width
        dropY: header.y + header.height
        entries: screen.chatModel.statusMenu
        onChosen: status => screen.chatModel.changeStatus(status)
    }
}
