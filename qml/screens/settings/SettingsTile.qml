import QtQuick
import Corvane

// One row of a settings card: a tinted icon square, the title and an
// optional subtitle, and a chevron or the number of unread items.
Item {
    id: tile
    property string title
    property string subtitle
    property string icon
    property color tint: CvTheme.accent
    property color titleColor: CvTheme.text
    property int badge: 0
    property bool chevron: true
    signal clicked

    implicitHeight: Math.max(38, texts.implicitHeight) + 24

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: area.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.04) : "transparent"
    }

    Rectangle {
        id: square
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        radius: 11
        color: CvTheme.withOpacity(tile.tint, 0.13)
        LineIcon {
            anchors.centerIn: parent
            name: tile.icon
            color: tile.tint
            size: 20
        }
    }

    Column {
        id: texts
        anchors.left: square.right
        anchors.leftMargin: 14
        anchors.right: trailing.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        BodyText {
            width: parent.width
            text: tile.title
            color: tile.titleColor
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        BodyText {
            visible: tile.subtitle !== ""
            width: parent.width
            text: tile.subtitle
            color: CvTheme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: tile.badge >= 1 ? pill.width : (tile.chevron ? 14 : 0)
        height: 24

        Rectangle {
            id: pill
            objectName: "badge"
            visible: tile.badge >= 1
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(24, count.implicitWidth + 14)
            height: 22
            radius: 11
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: CvTheme.accent }
                GradientStop { position: 1; color: CvTheme.violet }
            }
            BodyText {
                id: count
                anchors.centerIn: parent
                text: tile.badge
                color: CvTheme.onAccent
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        Text {
            visible: tile.badge < 1 && tile.chevron
            anchors.centerIn: parent
            text: "›"
            color: CvTheme.textTertiary
            font.pixelSize: 22
        }
    }

    Pressable {
        id: area
        name: tile.title
        hoverEnabled: true
        onActivated: tile.clicked()
    }
}
