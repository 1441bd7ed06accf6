import QtQuick
import Corvane

// A label on the left, muted, and its value in bold on the right.
Item {
    property string label
    property string value
    width: parent ? parent.width : 200
    implicitHeight: valueText.implicitHeight

    BodyText {
        anchors.left: parent.left
        anchors.right: valueText.left
        anchors.rightMargin: 8
        text: label
        color: CvTheme.textSecondary
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    BodyText {
        id: valueText
        anchors.right: parent.right
        text: value
        font.bold: true
        font.pixelSize: 13
    }
}
