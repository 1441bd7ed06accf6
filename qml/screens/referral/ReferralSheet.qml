import QtQuick
import Corvane

// The invitation sheet over the settings page. Each opening makes a fresh
// model, which asks the service again and starts with "Скопировать ссылку".
// A tap beside the panel or Esc closes it.
FocusScope {
    id: sheet
    property bool opened: false
    property Item focusBefore: null

    function open() {
        content.active = false
        focusBefore = Window.activeFocusItem
        opened = true
        content.active = Qt.binding(() => sheet.opened || sheet.shownPart > 0)
        forceActiveFocus()
    }
    function close() {
        opened = false
        if (activeFocus && focusBefore)
            focusBefore.forceActiveFocus()
        focusBefore = null
    }

    Keys.onEscapePressed: close()
    TabFence { active: sheet.opened }

    property real shownPart: opened ? 1 : 0
    Behavior on shownPart { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

    visible: shownPart > 0
    z: 10

    // The backdrop stays clear; it only catches the tap that closes.
    MouseArea {
        anchors.fill: parent
        enabled: sheet.opened
        onClicked: sheet.close()
    }

    Rectangle {
        id: panel
        objectName: "referralSheetPanel"
        x: 10
        width: sheet.width - 20
        height: Math.min(content.implicitHeight, sheet.height - 20)
        y: sheet.height - sheet.shownPart * (height + 10)
        radius: 24
        color: CvTheme.cardBottom
        border.width: 1
        border.color: CvTheme.line
        clip: true

        // Taps on the panel stay on it.
        MouseArea { anchors.fill: parent }

        Loader {
            id: content
            width: parent.width
            active: false
            sourceComponent: ReferralSheetBody {}
        }
    }
}
