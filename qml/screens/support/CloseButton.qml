import QtQuick
import Corvane

// A round button with a white cross that closes or takes off what it sits
// on; its pointer area reaches a little beyond it.
Rectangle {
    id: button
    property real size: 26
    // What pressing it closes, for screen readers.
    property string name: "Закрыть"
    signal clicked

    width: size
    height: size
    radius: size / 2
    color: CvTheme.withOpacity(CvTheme.scrim, 0.6)

    LineIcon {
        anchors.centerIn: parent
        name: "cross"
        size: 0.6 * button.size
        color: CvTheme.onAccent
    }
    Pressable {
        name: button.name
        anchors.margins: -4
        onActivated: button.clicked()
    }
}
