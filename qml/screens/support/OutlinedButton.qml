import QtQuick
import Corvane

// A secondary button: an icon and a label in blue inside a thin blue edge.
Rectangle {
    id: button
    property string label
    property string icon
    signal clicked

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 46
    radius: 14
    color: area.containsMouse ? CvTheme.withOpacity(CvTheme.accent, 0.08) : "transparent"
    border.width: 1
    border.color: CvTheme.withOpacity(CvTheme.accent, 0.55)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 18
            color: CvTheme.accent
        }
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: CvTheme.accent
            font.weight: Font.DemiBold
        }
    }

    Pressable {
        id: area
        name: button.label
        hoverEnabled: true
        onActivated: button.clicked()
    }
}
