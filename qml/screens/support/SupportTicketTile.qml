import QtQuick
import Corvane

// One ticket in a list: its title and status, on the staff's desk the
// number and subject under them, then the last words and when they were
// written. A ticket with news from support is edged in blue, with a dot
// before a bolder title.
GlassCard {
    id: tile
    // As a list's delegate the tile takes these from the rows' roles.
    required property string title
    required property string secondRow
    required property bool secondRowShown
    required property string lastLine
    required property string time
    required property bool unread
    required property string statusLabel
    required property string statusColor
    signal tapped

    padding: 16
    borderColor: unread ? CvTheme.accent : CvTheme.line

    Column {
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, chip.implicitHeight)

            Rectangle {
                id: dot
                objectName: "unreadDot"
                visible: tile.unread
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: CvTheme.accent
            }
            BodyText {
                id: titleText
                objectName: "ticketTitle"
                anchors.left: tile.unread ? dot.right : parent.left
                anchors.leftMargin: tile.unread ? 8 : 0
                anchors.right: chip.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: tile.title
                font.pixelSize: 15
                font.weight: tile.unread ? Font.Bold : Font.Medium
                elide: Text.ElideRight
            }
            SupportStatusChip {
                id: chip
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: tile.statusLabel
                colorRole: tile.statusColor
            }
        }

        BodyText {
            visible: tile.secondRowShown
            width: parent.width
            text: tile.secondRow
            color: CvTheme.textSecondary
            font.pixelSize: 13
            elide: Text.ElideRight
        }

        Item {
            width: parent.width
            height: Math.max(last.implicitHeight, when.implicitHeight)

            BodyText {
                id: last
                anchors.left: parent.left
                anchors.right: when.left
                anchors.rightMargin: 12
                text: tile.lastLine
                color: CvTheme.textSecondary
                font.pixelSize: 13
                lineHeight: 1.2
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            BodyText {
                id: when
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: tile.time
                color: CvTheme.textTertiary
                font.pixelSize: 12
            }
        }
    }

    // Over the whole card, padding included.
    Pressable {
        parent: tile
        name: tile.title
        onActivated: tile.tapped()
    }
}
