import QtQuick
import Corvane

// The subscription's state, devices and time left, with the way to pay.
GlassCard {
    id: card
    required property HomeViewModel model
    padding: 18

    Column {
        width: card.width - 2 * card.padding
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(chip.height, texts.implicitHeight)

            IconChip {
                id: chip
                size: 40
                tint: card.model.subscriptionActive ? CvTheme.success : CvTheme.error
                LineIcon {
                    anchors.centerIn: parent
                    name: card.model.subscriptionActive ? "check" : "alert"
                    size: 21
                    color: chip.tint
                }
            }
            Column {
                id: texts
                anchors { left: chip.right; leftMargin: 14; right: pill.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                spacing: 3
                BodyText {
                    width: parent.width
                    text: card.model.subscriptionTitle
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                BodyText {
                    visible: text !== ""
                    width: parent.width
                    text: card.model.subscriptionEmail
                    color: CvTheme.textSecondary
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
                BodyText {
                    visible: text !== ""
                    width: parent.width
                    text: card.model.subscriptionDevices
                    color: CvTheme.textSecondary
                    font.pixelSize: 12
                }
            }
            Rectangle {
                id: pill
                visible: card.model.timeLeft !== ""
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: visible ? left.implicitWidth + 20 : 0
                height: 26
                radius: 13
                color: CvTheme.withOpacity(CvTheme.success, 0.13)
                border.width: 1
                border.color: CvTheme.withOpacity(CvTheme.success, 0.3)
                BodyText {
                    id: left
                    anchors.centerIn: parent
                    text: card.model.timeLeft
                    color: CvTheme.success
                    font.pixelSize: 12
                    font.bold: true
                }
            }
        }

        GradientButton {
            width: parent.width
            label: card.model.payLabel
            action: function() { card.model.openPayment() }
        }
    }
}
