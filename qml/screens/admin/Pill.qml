import QtQuick
import Corvane

// A small rounded label in one colour over a faint fill of it.
Rectangle {
    property alias text: label.text
    property color tint
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: CvTheme.withOpacity(tint, 0.13)
    border.width: 1
    border.color: CvTheme.withOpacity(tint, 0.35)

    BodyText {
        id: label
        anchors.centerIn: parent
        color: tint
        font.pixelSize: 12
        font.bold: true
    }
}
