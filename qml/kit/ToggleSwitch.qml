import QtQuick
import Corvane

// An on/off switch: a pill track, blue while on, with a white knob at the
// matching end. It shows `on` as told; a tap asks for the other state.
Rectangle {
    id: toggle
    property bool on: false
    // What the switch turns on, for screen readers.
    property string name
    signal toggled

    implicitWidth: 46
    implicitHeight: 26
    radius: 13
    color: on ? CvTheme.accent : CvTheme.switchOff
    Behavior on color { ColorAnimation { duration: 150 } }

    Rectangle {
        width: 20
        height: 20
        radius: 10
        y: 3
        x: toggle.on ? toggle.width - width - 3 : 3
        color: CvTheme.onAccent
        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }

    Pressable {
        anchors.margins: -6
        name: toggle.name
        role: Accessible.CheckBox
        checkable: true
        checked: toggle.on
        ringRadius: 19
        onActivated: toggle.toggled()
    }
}
