import QtQuick
import Corvane

// The connection state as a small pill in the title bar.
Rectangle {
    id: chip
    readonly property string status: AppState.status
    readonly property color tint: StatusChipLook.color(status)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 22
    radius: height / 2
    color: CvTheme.withOpacity(tint, 0.10)
    border.width: 1
    border.color: CvTheme.withOpacity(tint, 0.35)
    Behavior on color { ColorAnimation { duration: 250 } }
    Behavior on border.color { ColorAnimation { duration: 250 } }
    Behavior on implicitWidth { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Item {
            width: 7
            height: 7
            anchors.verticalCenter: parent.verticalCenter
            SoftShadow {
                visible: StatusChipLook.glows(chip.status)
                color: CvTheme.withOpacity(chip.tint, 0.7)
                cornerRadius: 3.5
                blur: 6
            }
            Rectangle {
                anchors.fill: parent
                radius: 3.5
                color: chip.tint
                Behavior on color { ColorAnimation { duration: 250 } }
            }
        }

        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: StatusChipLook.label(chip.status)
            color: StatusChipLook.labelColor(chip.status)
            font.pixelSize: 11
            font.weight: Font.DemiBold
            Behavior on color { ColorAnimation { duration: 250 } }
        }
    }
}
