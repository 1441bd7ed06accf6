import QtQuick
import Corvane

// One route mode: icon chip, title with its badge, description, the radio
// mark, and for a chosen custom mode the button that edits the program list.
Item {
    id: row
    property var option
    readonly property bool current: option.current
    readonly property color tint: CvTheme[option.tint]
    signal chosen
    signal listRequested

    implicitHeight: Math.max(36, texts.implicitHeight) + 28

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: CvTheme.withOpacity(row.tint, row.current ? 0.08 : 0)
        border.width: 1
        border.color: CvTheme.withOpacity(row.tint, row.current ? 0.5 : 0)
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
    }

    Pressable {
        name: row.option.title
        role: Accessible.RadioButton
        checkable: true
        checked: row.current
        ringRadius: 16
        onActivated: row.chosen()
    }

    IconChip {
        id: chip
        x: 14
        y: 14
        size: 36
        tint: row.current ? row.tint : CvTheme.textTertiary
        Behavior on tint { ColorAnimation { duration: 200 } }
        LineIcon {
            anchors.centerIn: parent
            name: row.option.icon
            color: chip.tint
            size: 19
        }
    }

    Column {
        id: texts
        anchors.left: chip.right
        anchors.leftMargin: 14
        anchors.right: radio.left
        anchors.rightMargin: 12
        y: 14
        spacing: 4

        Row {
            spacing: 8
            BodyText {
                text: row.option.title
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Rectangle {
                visible: row.option.badge !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 14
                height: 20
                radius: 10
                color: CvTheme.withOpacity(CvTheme.accent, 0.16)
                BodyText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.option.badge
                    color: CvTheme.accent
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
        }
        BodyText {
            width: parent.width
            text: row.option.description
            color: CvTheme.textSecondary
            font.pixelSize: 13
            lineHeight: 1.2
            wrapMode: Text.Wrap
        }
        TextButton {
            objectName: "listButton"
            visible: row.option.listButton !== ""
            x: -12
            label: row.option.listButton
            color: row.tint
            onClicked: row.listRequested()
        }
    }

    Rectangle {
        id: radio
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 22
        width: 20
        height: 20
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: row.current ? row.tint : CvTheme.lineStrong
        Behavior on border.color { ColorAnimation { duration: 200 } }
        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: row.tint
            opacity: row.current ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
}
