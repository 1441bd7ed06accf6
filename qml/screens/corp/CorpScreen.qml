import QtQuick
import Corvane

// The corporate employees page: seats, the add button, the wards with their
// devices. The model loads on opening and on the refresh button; the
// dialogs it asks for are laid over the page.
AuroraBackground {
    id: screen
    property PageStack pageStack
    readonly property CorpViewModel model: CorpViewModel {}
    Component.onCompleted: model.load()

    Flickable {
        id: scroller
        objectName: "corpScroller"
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
                Rectangle {
                    objectName: "refreshButton"
                    width: 40
                    height: 40
                    radius: 12
                    color: refreshArea.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.08) : "transparent"
                    LineIcon {
                        anchors.centerIn: parent
                        name: "sync"
                        color: CvTheme.text
                    }
                    Pressable {
                        id: refreshArea
                        name: "Обновить"
                        hoverEnabled: true
                        onActivated: screen.model.load()
                    }
                }
            }
            Item { width: 1; height: 10 }

            BodyText {
                objectName: "corpDescription"
                width: parent.width
                wrapMode: Text.WordWrap
                color: CvTheme.textSecondary
                text: screen.model.description
            }

            Item { width: 1; height: 16; visible: screen.model.addShown }
            GradientButton {
                objectName: "addEmployeeButton"
                visible: screen.model.addShown
                width: parent.width
                label: screen.model.addLabel
                action: screen.model.addEnabled ? () => screen.model.openAddDialog() : null
            }

            Item { width: 1; height: 12; visible: screen.model.error !== "" }
            BodyText {
                objectName: "corpError"
                visible: screen.model.error !== ""
                width: parent.width
                wrapMode: Text.WordWrap
                color: CvTheme.error
                text: screen.model.error
            }
            Item { width: 1; height: 18 }

            Item {
                visible: screen.model.body === "loading"
                width: parent.width
                height: 80
                Spinner {
                    objectName: "corpSpinner"
                    anchors.centerIn: parent
                }
            }
            BodyText {
                objectName: "corpEmpty"
                visible: screen.model.body === "empty"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: CvTheme.textTertiary
                text: screen.model.emptyText
            }
            Column {
                visible: screen.model.body === "list"
                width: parent.width
                spacing: 12
                Repeater {
                    model: screen.model.wards
                    WardCard {
                        required property var model
                        objectName: "ward-" + model.wardId
                        width: parent.width
                        page: screen.model
                        ward: model
                    }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: screen.model.addDialog.shown
        sourceComponent: NewEmployeeDialog { model: screen.model.addDialog }
    }
    Loader {
        anchors.fill: parent
        active: screen.model.confirmation.title !== undefined
        sourceComponent: ConfirmDialog {
            title: screen.model.confirmation.title || ""
            text: screen.model.confirmation.text || ""
            confirmLabel: screen.model.confirmation.confirm || ""
            onAnswered: yes => screen.model.answer(yes)
        }
    }
}
