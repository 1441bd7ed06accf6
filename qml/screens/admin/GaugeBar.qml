import QtQuick
import Corvane

// One gauge of the main server: label, value text in the gauge's colour and
// a thin bar filled to `fill`.
Column {
    property string label
    property string value
    property real fill
    property color tint
    width: parent ? parent.width : 200
    spacing: 6

    Item {
        width: parent.width
        height: valueText.implicitHeight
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
            color: tint
            font.bold: true
            font.pixelSize: 13
        }
    }
    Rectangle {
        width: parent.width
        height: 6
        radius: 3
        color: CvTheme.withOpacity(CvTheme.line, 0.5)
        Rectangle {
            width: parent.width * fill
            height: parent.height
            radius: 3
            color: tint
        }
    }
}
