import QtQuick
import Corvane

// The whitelist-bypass switch with its explaining line.
GlassCard {
    id: card
    required property HomeViewModel model
    padding: 16

    Item {
        width: card.width - 2 * card.padding
        height: Math.max(chip.height, texts.implicitHeight)

        IconChip {
            id: chip
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            tint: card.model.whitelistTint
            LineIcon {
                anchors.centerIn: parent
                name: "shield"
                size: 21
                color: card.model.whitelistTint
            }
        }

        Column {
            id: texts
            anchors.left: chip.right
            anchors.leftMargin: 14
            anchors.right: toggle.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            BodyText {
                width: parent.width
                text: "Обход белых списков"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                text: card.model.whitelistLine
                color: card.model.whitelistLineColor
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        ToggleSwitch {
            id: toggle
            objectName: "whitelistSwitch"
            name: "Обход белых списков"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            on: card.model.whitelistMode
            onToggled: card.model.setWhitelist(!on)
        }
    }
}
