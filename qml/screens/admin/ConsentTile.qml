import QtQuick
import Corvane

// One consent or refusal: its mark, what it is about and its details.
GlassCard {
    required property bool granted
    required property string title
    required property string line
    padding: 14

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight, 24)
        LineIcon {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            name: granted ? "check" : "cross"
            color: granted ? CvTheme.success : CvTheme.error
            size: 20
        }
        Column {
            id: texts
            anchors.left: mark.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            BodyText {
                width: parent.width
                text: title
                font.bold: true
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                text: line
                color: CvTheme.textSecondary
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
}
