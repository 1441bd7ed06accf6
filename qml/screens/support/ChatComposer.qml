import QtQuick
import Corvane

// Under a conversation: the picked picture, if any, then the picture
// button, the message field and the send button.
Column {
    id: composer
    // A SupportChatModel.
    required property var model

    spacing: 10
    topPadding: 10
    bottomPadding: 14

    ImagePreview {
        objectName: "pickedPicture"
        visible: composer.model.hasPicture
        width: parent.width
        image: composer.model.picturePreview
        onRemoved: composer.model.dropPicture()
    }

    Item {
        width: parent.width
        height: Math.max(field.height, send.height)

        RoundButton {
            id: pick
            objectName: "pickPicture"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            enabled: !composer.model.sending
            icon: "image"
            name: "Прикрепить картинку"
            onClicked: composer.model.pickPicture()
        }

        MultiLineField {
            id: field
            objectName: "composerField"
            anchors.left: pick.right
            anchors.leftMargin: 8
            anchors.right: send.left
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            minLines: 1
            maxLines: 5
            hint: composer.model.composerHint
            text: composer.model.text
            onTextChanged: composer.model.text = text
        }

        RoundButton {
            id: send
            objectName: "sendMessage"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            enabled: composer.model.canSend
            filled: true
            busy: composer.model.sending
            icon: "send"
            name: "Отправить"
            onClicked: composer.model.send()
        }
    }
}
