import QtQuick
import Corvane

// The way to the settings page; what it opens is the root view's business.
Rectangle {
    id: button
    signal tapped

    width: 42
    height: 42
    radius: 14
    color: area.containsMouse ? CvTheme.cardTop : CvTheme.withOpacity(CvTheme.cardTop, 0.6)
    border.width: 1
    border.color: CvTheme.line

    LineIcon {
        anchors.centerIn: parent
        name: "tune"
        size: 22
        color: CvTheme.text
    }
    Pressable {
        id: area
        name: "Настройки"
        hoverEnabled: true
        onActivated: button.tapped()
    }
}
