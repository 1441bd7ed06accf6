import QtQuick
import QtQuick.Shapes
import Corvane

// One of the three window buttons: a glyph that brightens on hover over a
// background that lights up (red for close).
Item {
    id: button
    // "minimize", "maximize", "restore" or "close".
    property string kind
    signal tapped

    readonly property bool danger: kind === "close"
    readonly property color glyphColor: hover.containsMouse ? CvTheme.text : CvTheme.textSecondary

    width: 46
    height: 42

    Rectangle {
        anchors.fill: parent
        color: !hover.containsMouse ? "transparent" : button.danger ? "#E5484D" : CvTheme.cardTop
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    // Minimise: a dash.
    Rectangle {
        visible: button.kind === "minimize"
        anchors.centerIn: parent
        width: 17 * 10 / 17
        height: 1.2
        color: button.glyphColor
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    // Maximise: one square.
    Rectangle {
        visible: button.kind === "maximize"
        anchors.centerIn: parent
        width: 15 * 10 / 15
        height: width
        color: "transparent"
        border.width: 1.2
        border.color: button.glyphColor
        Behavior on border.color { ColorAnimation { duration: 120 } }
    }

    // Restore: two overlapping squares.
    Item {
        visible: button.kind === "restore"
        anchors.centerIn: parent
        width: 13 * 10 / 13
        height: width
        Rectangle {
            x: 2; y: -2
            width: parent.width - 2; height: width
            color: "transparent"
            border.width: 1.2
            border.color: button.glyphColor
        }
        Rectangle {
            x: 0; y: 0
            width: parent.width - 2; height: width
            color: hover.containsMouse ? CvTheme.cardTop : "#0A0F1C"
            border.width: 1.2
            border.color: button.glyphColor
        }
    }

    // Close: a cross.
    Shape {
        visible: button.kind === "close"
        anchors.centerIn: parent
        width: 10
        height: 10
        ShapePath {
            strokeColor: button.glyphColor
            strokeWidth: 1.2
            fillColor: "transparent"
            startX: 0; startY: 0
            PathLine { x: 10; y: 10 }
            PathMove { x: 10; y: 0 }
            PathLine { x: 0; y: 10 }
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.tapped()
    }
}
