import QtQuick
import Corvane

// A ticket's conversation, for the user's ticket page and the staff's desk
// alike: the status and the messages in a list that scrolls to its end
// when messages come or go, the note while support has not written yet,
// and the composer under it. The model loads, polls and sends.
Item {
    id: chat
    // A SupportChatModel.
    required property var model
    // What the staff's desk shows above the messages; nothing for the user.
    property Component threadHeader: null

    // Once the next frame is on the screen the new rows have their heights.
    NextFrame {
        id: nextFrame
    }

    Connections {
        target: chat.model
        function onScrollToEndRequested() {
            list.followEnd = true
            nextFrame.then(() => list.positionViewAtEnd())
        }
        function onFailed(text) { TransientMessages.show(text) }
    }

    ListView {
        id: list
        objectName: "messageList"
        visible: chat.model.hasThread
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: composer.top
        clip: true
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        model: chat.model.messages
        // Pictures load after their bubbles are laid out and the window may
        // be resized: a reader at the end stays there, one reading above
        // is left where they are.
        property bool followEnd: true
        onMovementEnded: followEnd = atYEnd
        onContentHeightChanged: if (followEnd) positionViewAtEnd()
        onHeightChanged: if (followEnd) positionViewAtEnd()

        header: Column {
            width: list.width
            spacing: 0
            Loader {
                active: chat.threadHeader !== null
                width: parent.width
                sourceComponent: chat.threadHeader
            }
            Item { width: 1; height: 8 }
            SupportStatusChip {
                objectName: "threadStatus"
                anchors.horizontalCenter: parent.horizontalCenter
                label: chat.model.statusLabel
                colorRole: chat.model.statusColor || "accent"
            }
            Item { width: 1; height: 14 }
        }

        delegate: Bubble {
            width: ListView.view.width
        }

        footer: Column {
            width: list.width
            topPadding: 14
            bottomPadding: 12
            BodyText {
                objectName: "threadNote"
                visible: chat.model.noteVisible
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: chat.model.note
                color: CvTheme.textSecondary
                font.pixelSize: 13
                lineHeight: 1.2
                wrapMode: Text.Wrap
            }
        }
    }

    Spinner {
        objectName: "threadSpinner"
        visible: chat.model.loading
        anchors.centerIn: list
        color: CvTheme.accent
    }
    Info {
        objectName: "threadError"
        visible: chat.model.failedToLoad
        anchors.verticalCenter: list.verticalCenter
        width: list.width
        icon: "offline"
        text: chat.model.error
        retryText: chat.model.retryText
        onRetry: chat.model.reload()
    }

    ChatComposer {
        id: composer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: chat.model
    }
}
