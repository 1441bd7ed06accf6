import QtQuick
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
        color: !hover.containsMouse ? "transparent" : button.danger ? CvTheme.closeHover : CvTheme.cardTop
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    WindowGlyph {
        anchors.fill: parent
        kind: button.kind
        color: button.glyphColor
        backing: hover.containsMouse ? CvTheme.cardTop : CvTheme.windowGlyphBacking
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    Pressable {
        id: hover
        hoverEnabled: true
        cursorShape: Qt.ArrowCursor
        tabStop: false
        name: button.kind === "minimize" ? "Свернуть" : button.kind === "maximize" ? "Развернуть"
            : button.kind === "restore" ? "Восстановить" : "Закрыть"
        onActivated: button.tapped()
    }
}
