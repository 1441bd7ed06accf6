import QtQuick
import Corvane

// A small label that names what the pointer rests on, shown to the left of
// its parent while `shown`.
Rectangle {
    property bool shown: false
    property alias text: tipText.text

    visible: shown
    z: 5
    width: tipText.implicitWidth + 12
    height: tipText.implicitHeight + 6
    radius: 6
    color: CvTheme.cardTop
    border.width: 1
    border.color: CvTheme.line
    anchors.right: parent.left
    anchors.rightMargin: 6
    anchors.verticalCenter: parent.verticalCenter

    BodyText {
        id: tipText
        anchors.centerIn: parent
        font.pixelSize: 12
    }
}
