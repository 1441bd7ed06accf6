import QtQuick
import Corvane

// One line of text filled with the brand gradient, left to right.
GradientTextPainter {
    startColor: CvTheme.accent
    middleColor: CvTheme.violet
    endColor: CvTheme.magenta
}
