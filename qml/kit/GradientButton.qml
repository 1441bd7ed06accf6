import QtQuick
import Corvane

// The main button of a card: enabled only with an action and while not
// busy; a spinner replaces the label while busy.
Item {
    id: button
    property string label
    property bool busy: false
    // The tap handler, a function, or null for a disabled button.
    property var action: null
    readonly property bool active: action !== null && action !== undefined && !busy

    implicitHeight: 54
    opacity: active ? 1 : 0.55
    Behavior on opacity { NumberAnimation { duration: 200 } }

    SoftShadow {
        visible: button.active
        color: CvTheme.accentGlow
        cornerRadius: 14
        blur: 22
        offsetY: 8
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: CvTheme.accent }
            GradientStop { position: 1; color: CvTheme.violet }
        }
    }

    BodyText {
        anchors.centerIn: parent
        visible: !button.busy
        text: button.label
        color: CvTheme.onAccent
        font.pixelSize: 16
        font.bold: true
    }

    Spinner {
        anchors.centerIn: parent
        visible: button.busy
    }

    Pressable {
        visible: button.active
        name: button.label
        ringRadius: 14
        onActivated: button.action()
    }
}
