import QtQuick
import Corvane

// A square tinted tile holding a glyph in the tint.
Rectangle {
    id: chip
    property string icon
    property color tint: CvTheme.accent
    property real size: 40

    width: size
    height: size
    radius: 0.3 * size
    color: CvTheme.withOpacity(tint, 0.13)
    border.width: 1
    border.color: CvTheme.withOpacity(tint, 0.22)

    Text {
        anchors.centerIn: parent
        text: chip.icon
        color: chip.tint
        font.pixelSize: 0.52 * chip.size
    }
}
