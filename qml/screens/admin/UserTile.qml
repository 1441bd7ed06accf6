import QtQuick
import Corvane

// One account in the list: its status pictogram on a faint square of the
// status colour, the name, the summary line and a chevron.
GlassCard {
    id: tile
    required property int index
    required property string title
    required property string subtitle
    required property string statusColorRole
    required property bool disabled
    readonly property color statusColor: CvTheme[statusColorRole]
    signal tapped

    objectName: "userTile-" + index
    padding: 14

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight, square.height)
        Rectangle {
            id: square
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 12
            color: CvTheme.withOpacity(tile.statusColor, 0.13)
            LineIcon {
                anchors.centerIn: parent
                name: tile.disabled ? "blocked" : "person"
                color: tile.statusColor
                size: 20
            }
        }
        Column {
            id: texts
            anchors.left: square.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            BodyText {
                width: parent.width
                text: tile.title
                font.bold: true
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                text: tile.subtitle
                color: CvTheme.textSecondary
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        LineIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron"
            color: CvTheme.textTertiary
            size: 18
        }
    }

    Pressable {
        parent: tile
        name: tile.title
        ringRadius: 20
        onActivated: tile.tapped()
    }
}
