import QtQuick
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

    SoftGlow {
        x: -60
        y: -180
        width: aurora.width + 120
        height: 460
        color: CvTheme.withOpacity(aurora.shownTint, 0.22)
    }

    SoftGlow {
        x: aurora.width + 140 - width
        y: aurora.height + 220 - height
        width: 420
        height: 420
        color: CvTheme.withOpacity(CvTheme.violet, 0.13)
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
