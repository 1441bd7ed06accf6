import QtQuick
import Corvane

// A tappable chip in one colour: the label (and an optional pictogram) in
// it over a faint fill and a clearer border of it.
Rectangle {
    id: chip
    property alias text: label.text
    property string icon
    property color tint
    signal clicked

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 34
    radius: 12
    color: CvTheme.withOpacity(tint, 0.12)
    border.width: 1
    border.color: CvTheme.withOpacity(tint, 0.35)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        LineIcon {
            visible: chip.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            color: chip.tint
            size: 15
        }
        BodyText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            color: chip.tint
            font.pixelSize: 13
            font.bold: true
        }
    }

    Pressable {
        name: chip.text
        onActivated: chip.clicked()
    }
}
