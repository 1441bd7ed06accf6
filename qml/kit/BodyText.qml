import QtQuick
import Corvane

// Body text in the application's font and colours.
Text {
    color: CvTheme.text
    font.family: CvTheme.bodyFont
    font.pixelSize: 14
}
