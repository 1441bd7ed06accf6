import QtQuick
import Corvane

// The page's transient notices, floating at the bottom.
Rectangle {
    id: bar
    readonly property bool showing: TransientMessages.showing
    // Kept while the bar fades out after its notice is gone.
    property string shownText
    Connections {
        target: TransientMessages
        function onChanged() { if (TransientMessages.current !== "") bar.shownText = TransientMessages.current }
    }

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: showing ? 16 : -height
    width: Math.min(parent.width - 32, 480)
    height: message.implicitHeight + 28
    radius: 14
    color: CvTheme.cardTop
    border.width: 1
    border.color: CvTheme.lineStrong
    opacity: showing ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Behavior on anchors.bottomMargin { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    BodyText {
        id: message
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
        text: bar.shownText
        wrapMode: Text.Wrap
    }

    MouseArea {
        anchors.fill: parent
        onClicked: TransientMessages.dismiss()
    }
}
