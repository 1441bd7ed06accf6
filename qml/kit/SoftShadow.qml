import QtQuick

// A blurred shadow or glow under a rounded rectangle of the parent's size,
// drawn as stacked translucent layers (graphical effects need GL, which the
// software renderer lacks).
Item {
    id: shadow
    property color color: "#000000"
    property real cornerRadius: 0
    property real blur: 20
    property real offsetY: 0
    readonly property int layers: 8

    anchors.fill: parent
    anchors.topMargin: offsetY
    anchors.bottomMargin: -offsetY

    Repeater {
        model: shadow.layers
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur / 2 * (index + 1) / shadow.layers
            x: -spread
            y: -spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.cornerRadius + spread
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a / shadow.layers * 1.5)
        }
    }
}
