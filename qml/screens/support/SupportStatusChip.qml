import QtQuick
import Corvane

// A ticket's status as a small pill: the label in the status colour on the
// same colour, faint.
Rectangle {
    id: chip
    property string label
    // A CvTheme colour name.
    property string colorRole: "accent"
    readonly property color tint: CvTheme[colorRole]

    implicitWidth: text.implicitWidth + 18
    implicitHeight: 22
    radius: height / 2
    color: CvTheme.withOpacity(tint, 0.14)

    BodyText {
        id: text
        anchors.centerIn: parent
        text: chip.label
        color: chip.tint
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
}
