import QtQuick
import Corvane

// The ticket owner's card over the conversation: the e-mail and the number
// of devices; a tap anywhere on it shows or hides the devices and the facts
// the user's app sent.
GlassCard {
    id: card
    // An AdminTicketChatModel.
    required property var model
    padding: 16

    // Under the content, so the e-mail stays selectable above it.
    Pressable {
        parent: card
        z: -1
        name: card.model.userEmail
        checkable: true
        checked: card.model.expanded
        ringRadius: 20
        onActivated: card.model.toggleExpanded()
    }

    Column {
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: 36

            LineIcon {
                id: person
                anchors.verticalCenter: parent.verticalCenter
                name: "person"
                color: CvTheme.accent
                size: 24
            }
            Column {
                anchors.left: person.right
                anchors.leftMargin: 12
                anchors.right: chevron.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                TextEdit {
                    objectName: "userEmail"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    text: card.model.userEmail
                    color: CvTheme.text
                    selectionColor: CvTheme.accent
                    font.family: CvTheme.bodyFont
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    wrapMode: TextEdit.NoWrap
                    clip: true
                }
                BodyText {
                    objectName: "userDeviceCount"
                    text: card.model.deviceCount
                    color: CvTheme.textSecondary
                    font.pixelSize: 12
                }
            }
            LineIcon {
                id: chevron
                objectName: "userCardChevron"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron"
                // The glyph points right: turned down when collapsed, up when open.
                rotation: card.model.expanded ? -90 : 90
                color: CvTheme.textSecondary
                size: 20
            }
        }

        Column {
            objectName: "userCardDetails"
            visible: card.model.expanded
            width: parent.width
            spacing: 4

            Repeater {
                model: card.model.deviceLines
                BodyText {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
            BodyText {
                visible: card.model.facts.length > 0
                topPadding: 8
                text: card.model.factsCaption
                color: CvTheme.textSecondary
                font.pixelSize: 12
            }
            Repeater {
                model: card.model.facts
                BodyText {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
