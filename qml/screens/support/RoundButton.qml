import QtQuick
import Corvane

// A round icon button beside the message field: plain, or filled with the
// brand gradient; a small spinner replaces the icon while busy.
Rectangle {
    id: button
    property string icon
    // What the icon does, for screen readers.
    property string name
    property bool filled: false
    property bool busy: false
    signal clicked

    implicitWidth: 44
    implicitHeight: 44
    radius: width / 2
    opacity: enabled || busy ? 1 : 0.45
    color: area.containsMouse && !filled ? CvTheme.withOpacity(CvTheme.text, 0.08) : "transparent"
    gradient: filled ? brand : null

    readonly property Gradient brand: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: CvTheme.accent }
        GradientStop { position: 1; color: CvTheme.violet }
    }

    LineIcon {
        visible: !button.busy
        anchors.centerIn: parent
        name: button.icon
        size: 21
        color: button.filled ? CvTheme.onAccent : CvTheme.textSecondary
    }
    Spinner {
        visible: button.busy
        anchors.centerIn: parent
        width: 18
        height: 18
        color: CvTheme.onAccent
    }

    Pressable {
        id: area
        name: button.name
        enabled: button.enabled
        hoverEnabled: true
        onActivated: button.clicked()
    }
}
