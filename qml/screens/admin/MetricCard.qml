import QtQuick
import Corvane

// One figure of the overview: pictogram, value and what it counts.
GlassCard {
    property string icon
    property color tint
    property string value
    property string label
    padding: 16

    Column {
        width: parent.width
        spacing: 6
        LineIcon {
            name: icon
            color: tint
            size: 20
        }
        BodyText {
            width: parent.width
            text: value
            font.pixelSize: 19
            font.bold: true
            elide: Text.ElideRight
        }
        BodyText {
            width: parent.width
            text: label
            color: CvTheme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
