import QtQuick
import Corvane

// A service announcement until the user closes it.
GlassCard {
    id: card
    required property HomeViewModel model
    padding: 16

    Item {
        width: card.width - 2 * card.padding
        height: Math.max(chip.height, texts.implicitHeight)

        IconChip {
            id: chip
            size: 40
            tint: CvTheme.violet
            LineIcon { anchors.centerIn: parent; name: "megaphone"; size: 21; color: CvTheme.violet }
        }
        Column {
            id: texts
            anchors { left: chip.right; leftMargin: 14; right: close.left; rightMargin: 8 }
            spacing: 4
            BodyText {
                width: parent.width
                text: card.model.announcementTitle
                font.pixelSize: 15
                font.bold: true
                wrapMode: Text.Wrap
            }
            BodyText {
                width: parent.width
                text: card.model.announcementBody
                color: CvTheme.textSecondary
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: close
            anchors.right: parent.right
            width: 28
            height: 28
            LineIcon { anchors.centerIn: parent; name: "cross"; size: 16; color: CvTheme.textSecondary }
            Pressable {
                name: "Скрыть объявление"
                onActivated: card.model.dismissAnnouncement()
            }
        }
    }
}
