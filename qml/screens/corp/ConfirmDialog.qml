import QtQuick
import Corvane

// The question the page's model asks before switching off, removing or
// detaching: "Отмена" or the confirm label. Dismissing it answers no.
DialogFrame {
    id: dialog
    required property CorpViewModel model
    title: model.confirmation.title || ""
    onDismissed: model.answer(false)

    BodyText {
        objectName: "confirmText"
        width: parent.width
        wrapMode: Text.WordWrap
        color: CvTheme.textSecondary
        text: dialog.model.confirmation.text || ""
    }
    Row {
        anchors.right: parent.right
        spacing: 4
        TextButton {
            objectName: "confirmNo"
            label: "Отмена"
            color: CvTheme.textSecondary
            onClicked: dialog.model.answer(false)
        }
        TextButton {
            objectName: "confirmYes"
            label: dialog.model.confirmation.confirm || ""
            color: CvTheme.error
            onClicked: dialog.model.answer(true)
        }
    }
}
