import QtQuick
import Corvane

// A ticket's conversation over any chat model (the user's ticket here, any
// ticket on the staff's desk): the status, the bubbles in a virtualised
// list, the note until support writes, the picked picture and the composer.
// The model decides everything; failures of sending go to the notices.
Item {
    id: chat
    required property QtObject model
    // An extra item at the top of the conversation (the staff's desk).
    property Component header: null

    Connections {
        target: chat.model
        function onFailed(text) { TransientMessages.show(text) }
        // The new bubbles get their heights over the next frames; the list
        // keeps to its end until they have, or until the user scrolls.
        function onScrollToEndRequested() {
            messages.followEnd = true
            Qt.callLater(() => messages.positionViewAtEnd())
        }
    }

    Spinner {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: chat.model.loading
    }

    Column {
        objectName: "chatLoadError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10
        visible: chat.model.failedToLoad

        LineIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "offline"
            size: 40
            color: CvTheme.textTertiary
        }
        BodyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: chat.model.error
            color: CvTheme.textSecondary
        }
        TextButton {
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Повторить"
            onClicked: chat.model.reload()
        }
    }

    ListView {
        id: messages
        objectName: "messages"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: composer.top }
        anchors.margins: 16
        visible: chat.model.hasThread
        clip: true
        spacing: 4
        boundsBehavior: Flickable.StopAtBounds
        model: chat.model.messages
        cacheBuffer: 600

        property bool followEnd: false
        onContentHeightChanged: if (followEnd) Qt.callLater(() => messages.positionViewAtEnd())
        onMovementStarted: followEnd = false

        header: Column {
            width: messages.width
            spacing: 10
            bottomPadding: 10
            Loader {
                width: parent.width
                active: chat.header !== null
                sourceComponent: chat.header
            }
            Rectangle {
                objectName: "chatStatus"
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: statusLabel.implicitWidth + 20
                implicitHeight: 24
                radius: height / 2
                color: CvTheme.withOpacity(CvTheme[chat.model.statusColor], 0.14)
                BodyText {
                    id: statusLabel
                    anchors.centerIn: parent
                    text: chat.model.statusLabel
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: CvTheme[chat.model.statusColor]
                }
            }
        }

        delegate: Bubble {
            width: messages.width
            viewerParent: chat
        }

        footer: Item {
            width: messages.width
            height: note.visible ? note.implicitHeight + 20 : 0
            BodyText {
                id: note
                objectName: "chatNote"
                y: 12
                width: parent.width
                visible: chat.model.noteVisible
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: chat.model.note
                font.pixelSize: 13
                color: CvTheme.textTertiary
            }
        }
    }

    Column {
        id: composer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.margins: 12
        spacing: 8

        // The picked picture, with its close button.
        Item {
            visible: chat.model.hasPicture
            width: parent.width
            height: visible ? 120 : 0
            SupportPictureFace {
                id: picked
                height: 120
                width: Math.min(parent.width, chat.model.picturePreview.width * 120 / Math.max(1, chat.model.picturePreview.height))
                image: chat.model.picturePreview
                crop: true
                radius: 12
            }
            Rectangle {
                objectName: "dropPicture"
                anchors { top: picked.top; right: picked.right; margins: 6 }
                width: 24
                height: 24
                radius: 12
                color: CvTheme.withOpacity(CvTheme.scrim, 0.6)
                BodyText { anchors.centerIn: parent; text: "✕"; font.pixelSize: 12; color: CvTheme.onAccent }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: chat.model.dropPicture()
                }
            }
        }

        Row {
            width: parent.width
            spacing: 8

            Rectangle {
                objectName: "pickPicture"
                width: 44
                height: 44
                radius: 14
                anchors.bottom: parent.bottom
                color: CvTheme.inputFill
                border.width: 1
                border.color: CvTheme.line
                opacity: chat.model.sending ? 0.4 : 1
                LineIcon { anchors.centerIn: parent; name: "image"; size: 20; color: CvTheme.textSecondary }
                MouseArea {
                    anchors.fill: parent
                    enabled: !chat.model.sending
                    cursorShape: Qt.PointingHandCursor
                    onClicked: chat.model.pickPicture()
                }
            }

            Rectangle {
                width: parent.width - 2 * (44 + parent.spacing)
                height: Math.max(44, Math.min(input.contentHeight, 5 * input.font.pixelSize * 1.4) + 22)
                radius: 14
                color: CvTheme.inputFill
                border.width: input.activeFocus ? 1.6 : 1
                border.color: input.activeFocus ? CvTheme.accent : CvTheme.line

                Flickable {
                    id: inputScroller
                    anchors.fill: parent
                    anchors.margins: 11
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    contentHeight: input.contentHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    TextEdit {
                        id: input
                        objectName: "composer"
                        width: inputScroller.width
                        wrapMode: TextEdit.Wrap
                        text: chat.model.text
                        onTextChanged: if (text !== chat.model.text) chat.model.text = text
                        color: CvTheme.text
                        selectionColor: CvTheme.markedBorder
                        font.family: CvTheme.bodyFont
                        font.pixelSize: 14
                        onCursorRectangleChanged: {
                            if (cursorRectangle.y + cursorRectangle.height > inputScroller.contentY + inputScroller.height)
                                inputScroller.contentY = cursorRectangle.y + cursorRectangle.height - inputScroller.height
                        }
                    }
                }
                BodyText {
                    anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                    visible: input.text.length === 0
                    text: chat.model.composerHint
                    color: CvTheme.textTertiary
                }
            }

            Rectangle {
                objectName: "sendMessage"
                width: 44
                height: 44
                radius: 14
                anchors.bottom: parent.bottom
                opacity: chat.model.canSend || chat.model.sending ? 1 : 0.45
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: CvTheme.accent }
                    GradientStop { position: 1; color: CvTheme.violet }
                }
                LineIcon {
                    anchors.centerIn: parent
                    visible: !chat.model.sending
                    name: "send"
                    size: 20
                    color: CvTheme.onAccent
                }
                Spinner {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: chat.model.sending
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: chat.model.canSend
                    cursorShape: Qt.PointingHandCursor
                    onClicked: chat.model.send()
                }
            }
        }
    }
}
