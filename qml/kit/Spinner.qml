import QtQuick
import Corvane

// An endless three-quarter ring, a turn every 900 ms while shown.
SpinnerArc {
    id: spinner
    implicitWidth: 22
    implicitHeight: 22

    NumberAnimation on angle {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.visible
    }
}
