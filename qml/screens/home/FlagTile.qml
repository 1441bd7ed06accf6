import QtQuick
import Corvane

// A server's flag in a rounded tile, or a globe while there is no server.
Rectangle {
    id: tile
    property string flag
    property bool highlighted: false
    property real size: 38

    width: size
    height: size
    radius: 0.3 * size
    color: highlighted ? CvTheme.markedFill : CvTheme.inputFill
    border.width: 1
    border.color: highlighted ? CvTheme.markedBorder : CvTheme.line

    FlagIcon {
        visible: tile.flag !== ""
        anchors.centerIn: parent
        flag: tile.flag
        size: 0.5 * tile.size
    }
    LineIcon {
        visible: tile.flag === ""
        anchors.centerIn: parent
        name: "globe"
        size: 0.55 * tile.size
        color: CvTheme.textSecondary
    }
}
