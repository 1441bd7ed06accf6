import QtQuick
import Corvane

// A page's header row: the back arrow, the title in one line cut with an
// ellipsis, and whatever the page puts at the right (a menu button, say).
Item {
    id: header
    property string title
    default property alias trailing: trailingRow.data
    signal back

    implicitHeight: 48

    Rectangle {
        id: backButton
        objectName: "backButton"
        width: 40
        height: 40
        radius: 12
        anchors.verticalCenter: parent.verticalCenter
        color: backArea.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.08) : "transparent"
        Text {
            anchors.centerIn: parent
            text: "←"
            color: CvTheme.text
            font.pixelSize: 22
        }
        Pressable {
            id: backArea
            name: "Назад"
            hoverEnabled: true
            onActivated: header.back()
        }
    }

    Heading {
        objectName: "pageTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.right: trailingRow.left
        anchors.rightMargin: trailingRow.width > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        size: 22
        text: header.title
        elide: Text.ElideRight
    }

    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
}
