import QtQuick
import Corvane

// A failure in place of what could not be loaded.
GlassCard {
    property alias text: message.text
    objectName: "errorCard"
    width: parent ? parent.width : implicitWidth
    borderColor: CvTheme.withOpacity(CvTheme.error, 0.5)

    BodyText {
        id: message
        width: parent.width
        wrapMode: Text.Wrap
    }
}
