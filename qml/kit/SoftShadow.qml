import QtQuick
import Corvane

// A blurred shadow or glow under a rounded rectangle of the parent's size,
// moved down by `offsetY`: stacked translucent layers painted once into one
// picture (graphical effects need GL, which the software renderer lacks).
SoftShadowPainter {
    property real offsetY: 0

    x: -reach
    y: offsetY - reach
    width: parent.width + 2 * reach
    height: parent.height + 2 * reach
}
