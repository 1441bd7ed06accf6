import QtQuick
import Corvane

// One subject to choose: a pill, lit in blue while chosen.
Rectangle {
    id: chip
    property string label
    property bool chosen: false
    signal tapped

    implicitWidth: text.implicitWidth + 28
    implicitHeight: 34
    radius: height / 2
    color: chosen ? CvTheme.markedFill : CvTheme.inputFill
    border.width: 1
    border.color: chosen ? CvTheme.markedBorder : CvTheme.line
    Behavior on color { ColorAnimation { duration: 150 } }

    BodyText {
        id: text
        anchors.centerIn: parent
        text: chip.label
        color: chip.chosen ? CvTheme.text : CvTheme.textSecondary
        font.pixelSize: 13
        font.weight: chip.chosen ? Font.DemiBold : Font.Medium
    }

    Pressable {
        name: chip.label
        role: Accessible.CheckBox
        checkable: true
        checked: chip.chosen
        onActivated: chip.tapped()
    }
}
