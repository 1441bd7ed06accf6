import QtQuick
import Corvane

// A small upper-case label over a section, filled with the brand gradient.
GradientText {
    property string label
    text: label.toUpperCase()
    font.family: CvTheme.bodyFont
    font.weight: Font.Bold
    font.pixelSize: 11
    font.letterSpacing: 1.8
}
