import QtQuick
import Corvane

// The action sheet of one account, rising from the bottom over a clear
// backdrop: a tap beside the panel or Esc closes it. While an action runs
// the chips give way to a spinner.
FocusScope {
    id: sheet
    property QtObject model: null
    signal chipChosen(string action)
    signal dismissed

    readonly property bool opened: model !== null
    // Where the keyboard focus was before the sheet took it.
    property Item focusBefore: null
    property real shownPart: 0
    onOpenedChanged: {
        shownPart = 0
        if (opened) {
            shownPart = 1
            focusBefore = Window.activeFocusItem
            forceActiveFocus()
        } else {
            // Hidden with the sheet, the focus may already have left it.
            if (focusBefore)
                focusBefore.forceActiveFocus()
            focusBefore = null
        }
    }
    Behavior on shownPart {
        enabled: sheet.opened
        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
    }

    Keys.onEscapePressed: dismissed()
    TabFence { active: sheet.opened }
    visible: opened
    z: 10

    MouseArea {
        anchors.fill: parent
        onClicked: sheet.dismissed()
    }

    Rectangle {
        id: panel
        objectName: "userSheetPanel"
        width: Math.min(sheet.width - 16, 640)
        height: Math.min(content.implicitHeight + 2 * content.y, sheet.height - 16)
        x: (sheet.width - width) / 2
        y: sheet.height - sheet.shownPart * (height + 8)
        radius: 24
        color: CvTheme.cardBottom
        border.width: 1
        border.color: CvTheme.line
        clip: true

        // Taps on the panel stay on it.
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: 20
            y: 12
            width: parent.width - 40
            spacing: 8

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: CvTheme.lineStrong
            }
            Item { width: 1; height: 4 }
            BodyText {
                objectName: "userSheetTitle"
                width: parent.width
                text: sheet.model ? sheet.model.title : ""
                font.bold: true
                font.pixelSize: 17
                elide: Text.ElideRight
            }
            Repeater {
                model: sheet.model ? sheet.model.facts : []
                BodyText {
                    required property string modelData
                    width: content.width
                    text: modelData
                    color: CvTheme.textSecondary
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
            Item { width: 1; height: 6 }
            PanelSpinner {
                objectName: "userSheetSpinner"
                visible: sheet.model !== null && sheet.model.busy
                room: 12
            }
            Flow {
                objectName: "userSheetChips"
                visible: sheet.model !== null && !sheet.model.busy
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheet.model ? sheet.model.chips : []
                    ActionChip {
                        required property var modelData
                        objectName: "chip-" + modelData.action
                        text: modelData.label
                        icon: modelData.icon
                        tint: CvTheme[modelData.colorRole]
                        onClicked: sheet.chipChosen(modelData.action)
                    }
                }
            }
            Item { width: 1; height: 10 }
        }
    }
}
