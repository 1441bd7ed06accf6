import QtQuick
import QtQuick.Shapes
import Corvane

// The page background: two soft glows behind the content, an upper one in
// the tint (following changes over 800 ms) and a violet one low on the
// right. The glows ignore the pointer.
Rectangle {
    id: aurora
    default property alias content: body.data
    property color tint: CvTheme.accent
    property color shownTint: tint
    Behavior on shownTint { ColorAnimation { duration: 800 } }

    color: CvTheme.background
    clip: true

    component Glow: Item {
        id: glow
        property color glowColor
        Shape {
            // Drawn as a circle in a 100-unit square and stretched to the
            // glow's box, which makes the gradient elliptic.
            width: 100
            height: 100
            transform: Scale { xScale: glow.width / 100; yScale: glow.height / 100 }
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: 50; centerY: 50; centerRadius: 50
                    focalX: 50; focalY: 50
                    GradientStop { position: 0; color: glow.glowColor }
                    GradientStop { position: 1; color: "transparent" }
                }
                startX: 0; startY: 0
                PathLine { x: 100; y: 0 }
                PathLine { x: 100; y: 100 }
                PathLine { x: 0; y: 100 }
                PathLine { x: 0; y: 0 }
            }
        }
    }

    Glow {
        x: -60
        y: -180
        width: aurora.width + 120
        height: 460
        glowColor: CvTheme.withOpacity(aurora.shownTint, 0.22)
    }

    Glow {
        x: aurora.width + 140 - width
        y: aurora.height + 220 - height
        width: 420
        height: 420
        glowColor: CvTheme.withOpacity(CvTheme.violet, 0.13)
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
