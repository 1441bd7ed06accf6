import QtQuick
import Corvane

// The panel's loading mark: a centred accent spinner with room around it.
Item {
    property real room: 30
    implicitWidth: 24 + 2 * room
    implicitHeight: 24 + 2 * room
    width: parent ? parent.width : implicitWidth

    Spinner {
        anchors.centerIn: parent
        width: 24
        height: 24
        color: CvTheme.accent
    }
}
