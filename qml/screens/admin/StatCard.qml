import QtQuick
import Corvane

// A counter of the installs tab: the number as a heading in its colour.
GlassCard {
    property string label
    property int value
    property color tint
    padding: 16

    Column {
        width: parent.width
        spacing: 4
        Heading {
            size: 22
            text: value
            color: tint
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
