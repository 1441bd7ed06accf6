import QtQuick
import Corvane

// A flat button made of its label.
Item {
    id: button
    property string label
    property color color: CvTheme.accent
    signal clicked

    implicitWidth: text.implicitWidth + 24
    implicitHeight: 36
    opacity: enabled ? 1 : 0.8

    BodyText {
        id: text
        anchors.centerIn: parent
        text: button.label
        color: button.color
        font.weight: Font.DemiBold
    }

    Pressable {
        enabled: button.enabled
        name: button.label
        ringRadius: 10
        onActivated: button.clicked()
    }
}
