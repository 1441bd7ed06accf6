import QtQuick
import Corvane

// The last failure, tinted red. It has no close control: it goes when the
// state clears the error.
Rectangle {
    id: notice
    property string text

    implicitHeight: message.implicitHeight + 28
    radius: 16
    color: CvTheme.withOpacity(CvTheme.error, 0.10)
    border.width: 1
    border.color: CvTheme.withOpacity(CvTheme.error, 0.35)

    LineIcon {
        id: icon
        x: 14
        y: 14
        name: "alert"
        size: 20
        color: CvTheme.error
    }
    BodyText {
        id: message
        anchors { left: icon.right; leftMargin: 10; right: parent.right; rightMargin: 14; top: parent.top; topMargin: 15 }
        text: notice.text
        wrapMode: Text.Wrap
    }
}
