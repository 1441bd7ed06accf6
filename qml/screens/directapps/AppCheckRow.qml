import QtQuick
import Corvane

// One program of the direct-apps list: a generic program icon, its label
// and a check box; a tap anywhere on the row ticks or unticks it.
Item {
    id: row
    property string label
    property bool selected
    signal toggled

    implicitHeight: 56

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: area.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.05) : "transparent"
    }

    IconChip {
        id: chip
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        size: 34
        tint: CvTheme.textSecondary
        LineIcon {
            anchors.centerIn: parent
            name: "program"
            size: 18
            color: CvTheme.textSecondary
        }
    }

    BodyText {
        anchors.left: chip.right
        anchors.leftMargin: 12
        anchors.right: box.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        elide: Text.ElideRight
    }

    Rectangle {
        id: box
        objectName: "checkBox"
        width: 22
        height: 22
        radius: 6
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: row.selected ? CvTheme.accent : "transparent"
        border.width: row.selected ? 0 : 1.5
        border.color: CvTheme.lineStrong
        LineIcon {
            objectName: "tick"
            anchors.centerIn: parent
            visible: row.selected
            name: "check"
            size: 16
            lineWidth: 2.2
            color: CvTheme.onAccent
        }
    }

    Pressable {
        id: area
        name: row.label
        role: Accessible.CheckBox
        checkable: true
        checked: row.selected
        hoverEnabled: true
        onActivated: row.toggled()
    }
}
