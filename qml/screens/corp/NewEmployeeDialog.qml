import QtQuick
import Corvane

// "Новый сотрудник": the work address, the name or department, the hint or
// the service's refusal, and the two buttons, both off while adding.
DialogFrame {
    id: dialog
    required property QtObject model
    title: model.title
    onDismissed: model.cancel()

    CvTextField {
        id: email
        objectName: "employeeEmail"
        width: parent.width
        label: dialog.model.emailLabel
        enabled: !dialog.model.busy
        input.inputMethodHints: Keyboard.EmailAddress
        Component.onCompleted: takeFocus()
    }
    CvTextField {
        id: name
        objectName: "employeeName"
        width: parent.width
        label: dialog.model.nameLabel
        enabled: !dialog.model.busy
    }
    BodyText {
        objectName: "employeeNote"
        width: parent.width
        wrapMode: Text.WordWrap
        color: dialog.model.noteIsError ? CvTheme.error : CvTheme.textTertiary
        font.pixelSize: 13
        text: dialog.model.note
    }
    Row {
        anchors.right: parent.right
        spacing: 4
        TextButton {
            objectName: "employeeCancel"
            label: dialog.model.cancelText
            color: CvTheme.textSecondary
            enabled: !dialog.model.busy
            onClicked: dialog.model.cancel()
        }
        TextButton {
            objectName: "employeeAdd"
            label: dialog.model.addText
            enabled: !dialog.model.busy
            onClicked: dialog.model.submit(email.text, name.text)
        }
    }
}
