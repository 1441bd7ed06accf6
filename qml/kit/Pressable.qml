import QtQuick
import Corvane

// What makes a part of a page pressable, for every way of pressing it: the
// pointer (with the hand cursor), the keyboard (Tab brings the kit's focus
// ring, Enter or Space presses) and screen readers (a control named `name`
// whose press action does the same). Fills the item it belongs to.
MouseArea {
    id: area
    // What a screen reader calls the control: its label, or a few words on
    // what an icon-only control does.
    property string name
    property int role: Accessible.Button
    property bool checkable: false
    property bool checked: false
    property real ringRadius: 12
    // False for controls a keyboard user reaches otherwise (the window's
    // own buttons have their shortcuts); they stay named for readers.
    property bool tabStop: true
    // False where the pointer acts otherwise (a long press, a gesture of
    // the owner's own): then only keys and readers send `activated`.
    property bool clickActivates: true
    signal activated

    anchors.fill: parent
    cursorShape: Qt.PointingHandCursor
    activeFocusOnTab: tabStop && enabled && visible
    onClicked: if (clickActivates) area.activated()
    onActiveFocusChanged: if (activeFocus) FocusReveal.reveal(area)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            area.activated()
        }
    }

    Accessible.role: role
    Accessible.name: name
    Accessible.focusable: true
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.onPressAction: area.activated()
    Accessible.onToggleAction: area.activated()

    FocusRing {
        visible: area.activeFocus
        cornerRadius: area.ringRadius
    }
}
