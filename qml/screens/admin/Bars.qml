import QtQuick
import Corvane

// A titled list of horizontal bars; the lines come worked out from the view
// model ({ label, fill, figure }), and a list without lines is not shown.
Column {
    property string title
    property var lines: []
    visible: lines.length > 0
    width: parent ? parent.width : 300
    spacing: 8

    Kicker {
        label: title
    }
    GlassCard {
        width: parent.width
        padding: 16
        Column {
            width: parent.width
            spacing: 10
            Repeater {
                model: lines
                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 10
                    BodyText {
                        width: 130
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Rectangle {
                        width: parent.width - 130 - 64 - 2 * parent.spacing
                        height: 8
                        radius: 4
                        anchors.verticalCenter: parent.verticalCenter
                        color: CvTheme.line
                        Rectangle {
                            width: parent.width * modelData.fill
                            height: parent.height
                            radius: 4
                            color: CvTheme.accent
                        }
                    }
                    BodyText {
                        width: 64
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: modelData.figure
                        color: CvTheme.textSecondary
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
