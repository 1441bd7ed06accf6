import QtQuick
import Corvane

// "Corvane" in the heading font, filled with the brand gradient.
GradientText {
    property real size: 24
    text: "Corvane"
    font.family: CvTheme.headingFont
    font.weight: Font.Bold
    font.pixelSize: 0.82 * size
    font.letterSpacing: -0.3
}
