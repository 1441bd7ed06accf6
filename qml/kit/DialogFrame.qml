import QtQuick
import Corvane

// A modal dialog over the whole page: a dimmed backdrop whose tap counts as
// dismissing, and a card in the middle holding the title, the content and
// the buttons the dialog puts in.
FocusScope {
    id: frame
    property string title
    default property alias content: body.data
    signal dismissed

    anchors.fill: parent
    z: 20

    // The dialog holds the keyboard while it is up: Esc dismisses it, Tab
    // stays on its buttons, and a field of the dialog may take the focus.
    focus: true
    Component.onCompleted: if (!activeFocus) forceActiveFocus()
    Keys.onEscapePressed: frame.dismissed()
    TabFence { active: true }

    Rectangle {
        anchors.fill: parent
        color: CvTheme.scrim
        opacity: 0.6
        MouseArea {
            anchors.fill: parent
            onClicked: frame.dismissed()
        }
    }

    GlassCard {
        objectName: "dialogCard"
        width: Math.min(frame.width - 40, 420)
        anchors.centerIn: parent
        padding: 22
        // Taps on the card stay on it.
        MouseArea {
            width: parent.width
            height: dialogColumn.implicitHeight
        }
        Column {
            id: dialogColumn
            width: parent.width
            spacing: 14
            Heading {
                objectName: "dialogTitle"
                width: parent.width
                size: 20
                wrapMode: Text.WordWrap
                text: frame.title
            }
            Column {
                id: body
                width: parent.width
                spacing: 12
            }
        }
    }
}
