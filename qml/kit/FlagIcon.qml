import QtQuick
import Corvane

// A flag emoji drawn as its bundled picture with rounded corners, or as the
// emoji itself when there is no picture or it does not load.
Item {
    id: icon
    property string flag
    property real size: 20
    readonly property bool pictured: picture.loaded

    implicitWidth: pictured ? 1.25 * size : emoji.implicitWidth
    implicitHeight: pictured ? 0.85 * size : emoji.implicitHeight

    RoundedPicture {
        id: picture
        visible: icon.pictured
        anchors.fill: parent
        source: FlagImage.source(icon.flag)
        radius: 0.18 * icon.size
    }

    Text {
        id: emoji
        visible: !icon.pictured
        text: icon.flag
        font.pixelSize: icon.size
        font.family: CvTheme.emojiFont
    }
}
