import QtQuick
import Corvane

// A one-line filled input: rounded, a thin border that turns accent blue
// when focused, an optional leading glyph and a label that sits inside while
// the field is empty and unfocused.
Rectangle {
    id: field
    property alias text: input.text
    property alias input: input
    property string label
    property string placeholder
    // What a screen reader calls the field: its label, or its placeholder.
    property string name: field.label !== "" ? field.label : field.placeholder
    property string leadingIcon
    property int maximumLength: 32767
    property int pixelSize: 16
    property bool centred: false
    property real letterSpacing: 0
    property bool boldText: false
    // Where the text starts: past the leading glyph, or past whatever the
    // page puts at the left inside the field.
    property real textLeft: icon.visible ? icon.x + icon.width + 12 : 18
    signal accepted

    readonly property bool raised: input.activeFocus || input.text.length > 0

    implicitHeight: 58
    radius: 14
    color: CvTheme.inputFill
    border.width: input.activeFocus ? 1.6 : 1
    border.color: !enabled ? CvTheme.withOpacity(CvTheme.line, 0.5)
                : input.activeFocus ? CvTheme.accent : CvTheme.line

    function takeFocus() { input.forceActiveFocus() }

    BodyText {
        id: icon
        visible: field.leadingIcon !== ""
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        text: field.leadingIcon
        color: CvTheme.textSecondary
        font.pixelSize: 18
    }

    BodyText {
        id: label
        visible: field.label !== ""
        x: field.textLeft
        y: field.raised ? 8 : (field.height - height) / 2
        text: field.label
        color: CvTheme.textSecondary
        font.pixelSize: field.raised ? 12 : 16
        Behavior on y { NumberAnimation { duration: 120 } }
    }

    TextInput {
        id: input
        anchors {
            left: parent.left
            leftMargin: field.centred ? 18 : label.x
            right: parent.right
            rightMargin: 18
            verticalCenter: parent.verticalCenter
            verticalCenterOffset: field.label !== "" ? 8 : 0
        }
        enabled: field.enabled
        color: CvTheme.text
        selectionColor: CvTheme.accent
        selectedTextColor: CvTheme.onAccent
        font.family: CvTheme.bodyFont
        font.pixelSize: field.pixelSize
        font.bold: field.boldText
        font.letterSpacing: field.letterSpacing
        horizontalAlignment: field.centred ? TextInput.AlignHCenter : TextInput.AlignLeft
        maximumLength: field.maximumLength
        clip: true
        selectByMouse: true
        onAccepted: field.accepted()
        Accessible.role: Accessible.EditableText
        Accessible.name: field.name
    }

    Text {
        anchors.fill: input
        visible: input.text.length === 0 && field.placeholder !== ""
        text: field.placeholder
        color: CvTheme.textTertiary
        font: input.font
        horizontalAlignment: input.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
    }
}
