import QtQuick
import Corvane

// What stands in for a list that is not there: a muted icon, a centred line
// under it and, when the page can try again, the button that does.
Column {
    id: info
    property string icon
    property string text
    // Empty: no button.
    property string retryText
    signal retry

    spacing: 10
    topPadding: 28
    bottomPadding: 12

    LineIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: info.icon
        size: 40
        lineWidth: 1.6
        color: CvTheme.textTertiary
    }
    BodyText {
        objectName: "infoText"
        width: info.width
        horizontalAlignment: Text.AlignHCenter
        text: info.text
        color: CvTheme.textSecondary
        wrapMode: Text.Wrap
    }
    TextButton {
        objectName: "retryButton"
        visible: info.retryText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        label: info.retryText
        onClicked: info.retry()
    }
}
