import QtQuick
import QtQuick.Shapes
import Corvane

// One line of text filled with the brand gradient, left to right.
Item {
    id: gradientText
    property string text
    property font font

    implicitWidth: metrics.advanceWidth
    implicitHeight: metrics.height

    TextMetrics {
        id: metrics
        font: gradientText.font
        text: gradientText.text
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: gradientText.width
                y2: 0
                GradientStop { position: 0; color: CvTheme.accent }
                GradientStop { position: 0.5; color: CvTheme.violet }
                GradientStop { position: 1; color: CvTheme.magenta }
            }
            PathText {
                x: 0
                y: 0
                font: gradientText.font
                text: gradientText.text
            }
        }
    }
}
