import QtQuick
import Corvane

// A yes-or-no question over the whole page: "Отмена" and the confirm label
// in the colour of what it does. Dismissing it answers no.
DialogFrame {
    id: dialog
    property string text
    property string confirmLabel
    property color confirmColor: CvTheme.error
    signal answered(bool yes)
    onDismissed: answered(false)

    BodyText {
        objectName: "confirmText"
        width: parent.width
        wrapMode: Text.WordWrap
        color: CvTheme.textSecondary
        text: dialog.text
    }
    Row {
        anchors.right: parent.right
        spacing: 4
        TextButton {
            objectName: "confirmNo"
            label: "Отмена"
            color: CvTheme.textSecondary
            onClicked: dialog.answered(false)
        }
        TextButton {
            objectName: "confirmYes"
            label: dialog.confirmLabel
            color: dialog.confirmColor
            onClicked: dialog.answered(true)
        }
    }
}
