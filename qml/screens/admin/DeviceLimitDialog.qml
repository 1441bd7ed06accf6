import QtQuick
import Corvane

// "Лимит устройств": the number of devices for the account, prefilled with
// the limit in force. "Сохранить" closes it only for a limit the model
// accepts; "По тарифу" hands the account back its plan's limit.
DialogFrame {
    id: dialog
    required property QtObject model
    signal finished
    title: "Лимит устройств"
    onDismissed: finished()

    BodyText {
        width: parent.width
        wrapMode: Text.WordWrap
        color: CvTheme.textSecondary
        text: dialog.model.limitText
    }
    CvTextField {
        id: field
        objectName: "limitField"
        width: parent.width
        label: "Число устройств"
        text: dialog.model.limitPrefill
        input.inputMethodHints: Qt.ImhFormattedNumbersOnly
        onAccepted: save.clicked()
        Component.onCompleted: takeFocus()
    }
    Row {
        anchors.right: parent.right
        spacing: 4
        TextButton {
            objectName: "limitPlan"
            label: "По тарифу"
            color: CvTheme.textSecondary
            onClicked: {
                dialog.model.usePlanLimit()
                dialog.finished()
            }
        }
        TextButton {
            id: save
            objectName: "limitSave"
            label: "Сохранить"
            color: CvTheme.violet
            onClicked: {
                if (dialog.model.saveLimit(field.text))
                    dialog.finished()
            }
        }
    }
}
