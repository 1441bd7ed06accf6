import QtQuick
import Corvane

// Heading text: the heading font, bold, tight.
Text {
    property real size: 22
    color: CvTheme.text
    font.family: CvTheme.headingFont
    font.weight: Font.Bold
    font.pixelSize: size
    font.letterSpacing: -0.2
    lineHeight: 1.15
}
