import QtQuick
import Corvane

// A new ticket: a subject chip, the description, a screenshot and the
// diagnostics switch. Once the service has the ticket, the page that
// opened this one puts the ticket's own page in its place.
AuroraBackground {
    id: screen
    property PageStack pageStack
    readonly property NewTicketViewModel model: NewTicketViewModel {}
    signal ticketCreated(double id, string title)

    Connections {
        target: screen.model
        function onCreated(id, title) { screen.ticketCreated(id, title) }
        function onFailed(text) { TransientMessages.show(text) }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 8 + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 44, 620)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 0

            PageHeader {
                width: parent.width
                title: screen.model.title
                onBack: screen.pageStack.pop()
            }
            Item { width: 1; height: 14 }

            Heading {
                size: 16
                text: screen.model.subjectHeading
            }
            Item { width: 1; height: 12 }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: screen.model.chips
                    SubjectChip {
                        required property string modelData
                        required property int index
                        objectName: "chip-" + index
                        label: modelData
                        chosen: screen.model.chosen === index
                        onTapped: screen.model.choose(index)
                    }
                }
            }
            Item { width: 1; height: 18 }

            MultiLineField {
                id: description
                objectName: "description"
                width: parent.width
                minLines: 5
                maxLines: 12
                hint: screen.model.hint
                text: screen.model.text
                onTextChanged: screen.model.text = text
            }
            Item { width: 1; height: 14 }

            OutlinedButton {
                objectName: "attachButton"
                visible: !screen.model.hasPicture
                icon: "image"
                label: screen.model.attachText
                onClicked: screen.model.attachPicture()
            }
            ImagePreview {
                objectName: "picturePreview"
                visible: screen.model.hasPicture
                width: parent.width
                image: screen.model.picturePreview
                onRemoved: screen.model.removePicture()
            }
            Item { width: 1; height: 18 }

            GlassCard {
                width: parent.width
                padding: 16
                Item {
                    width: parent.width
                    height: Math.max(toggle.height, texts.implicitHeight)
                    Column {
                        id: texts
                        anchors.left: parent.left
                        anchors.right: toggle.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        BodyText {
                            width: parent.width
                            text: screen.model.diagnosticsTitle
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                        }
                        BodyText {
                            width: parent.width
                            text: screen.model.diagnosticsSubtitle
                            color: CvTheme.textSecondary
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }
                    ToggleSwitch {
                        id: toggle
                        objectName: "diagnosticsSwitch"
                        name: screen.model.diagnosticsTitle
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        on: screen.model.attachDiagnostics
                        onToggled: screen.model.attachDiagnostics = !on
                    }
                }
            }
            Item { width: 1; height: 22 }

            GradientButton {
                objectName: "sendButton"
                width: parent.width
                label: screen.model.sendText
                busy: screen.model.sending
                action: screen.model.canSend ? () => screen.model.send() : null
            }
        }
    }

    // The stack hands the focus to the page as a whole; typing starts in
    // the description.
    Component.onCompleted: description.takeFocus()
    onActiveFocusChanged: if (activeFocus) description.takeFocus()
}
