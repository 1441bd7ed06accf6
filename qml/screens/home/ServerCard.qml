import QtQuick
import Corvane

// The server in use (or about to be), with its delay; a tap opens the
// server sheet.
GlassCard {
    id: card
    required property HomeViewModel model
    signal tapped
    padding: 16

    Item {
        width: card.width - 2 * card.padding
        height: tile.height

        FlagTile {
            id: tile
            size: 44
            flag: card.model.hasServer ? card.model.serverFlag : ""
        }
        Column {
            anchors { left: tile.right; leftMargin: 14; right: badge.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            spacing: 2
            BodyText {
                width: parent.width
                text: card.model.serverCaption
                color: CvTheme.textTertiary
                font.pixelSize: 11
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            BodyText {
                objectName: "serverName"
                width: parent.width
                text: card.model.serverName
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            BodyText {
                visible: card.model.hasServer
                width: parent.width
                text: card.model.serverVariant
                color: CvTheme.textSecondary
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        PingBadge {
            id: badge
            anchors { right: chevron.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spinner: card.model.serverPingSpinner
            text: card.model.serverPingText
            color: card.model.serverPingColor
        }
        LineIcon {
            id: chevron
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            name: "chevron"
            size: 18
            color: CvTheme.textTertiary
        }
    }

    Pressable {
        parent: card
        name: card.model.serverCaption + " " + card.model.serverName
        onActivated: card.tapped()
    }
}
