import QtQuick
import Corvane

// The logo at `size`, optionally with its violet glow.
Item {
    id: logo
    property real size: 48
    property bool shadow: false

    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        visible: logo.shadow
        color: CvTheme.withOpacity(CvTheme.violet, 0.35)
        cornerRadius: 0.23 * logo.size
        blur: 0.4 * logo.size
        offsetY: 0.1 * logo.size
    }

    CvLogoPainter {
        anchors.fill: parent
    }
}
