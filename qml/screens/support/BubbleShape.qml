import QtQuick
import QtQuick.Shapes
import Corvane

// A message bubble's background: corners rounded by 16 but the one at the
// bottom on the sender's side, by 4. The viewer's own bubbles are filled
// with the brand gradient, the others dark with a thin edge.
Shape {
    id: shape
    property bool own: false

    readonly property real big: 16
    readonly property real small: 4
    readonly property real bottomRight: own ? small : big
    readonly property real bottomLeft: own ? big : small
    readonly property LinearGradient ownFill: LinearGradient {
        x1: 0
        y1: 0
        x2: shape.width
        y2: 0
        GradientStop { position: 0; color: CvTheme.accent }
        GradientStop { position: 1; color: CvTheme.violet }
    }

    ShapePath {
        strokeWidth: shape.own ? 0 : 1
        strokeColor: shape.own ? "transparent" : CvTheme.line
        fillColor: CvTheme.cardTop
        fillGradient: shape.own ? shape.ownFill : null
        PathSvg {
            path: {
                const w = shape.width, h = shape.height, r = shape.big
                const br = shape.bottomRight, bl = shape.bottomLeft
                return `M ${r} 0 H ${w - r} A ${r} ${r} 0 0 1 ${w} ${r}`
                    + ` V ${h - br} A ${br} ${br} 0 0 1 ${w - br} ${h}`
                    + ` H ${bl} A ${bl} ${bl} 0 0 1 0 ${h - bl}`
                    + ` V ${r} A ${r} ${r} 0 0 1 ${r} 0 Z`
            }
        }
    }
}
