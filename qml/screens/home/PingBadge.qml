import QtQuick
import Corvane

// A server's delay: a small spinner while it is being measured and unknown,
// otherwise a dot and the number in one colour.
Item {
    id: badge
    property bool spinner: false
    property string text
    property color color

    implicitWidth: spinner ? 16 : row.implicitWidth
    implicitHeight: 20

    Spinner {
        visible: badge.spinner
        anchors.centerIn: parent
        width: 14
        height: 14
        strokeWidth: 2
        color: CvTheme.textSecondary
    }

    Row {
        id: row
        visible: !badge.spinner
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Rectangle {
            width: 7
            height: 7
            radius: 3.5
            anchors.verticalCenter: parent.verticalCenter
            color: badge.color
        }
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            color: badge.color
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
