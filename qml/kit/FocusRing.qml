import QtQuick
import Corvane

// The kit's keyboard focus mark: a thin accent outline a few pixels
// outside the shape of the control it surrounds.
Rectangle {
    property real cornerRadius: 12

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: CvTheme.accent
    antialiasing: true
}
