import QtQuick
import Corvane

// A support picture over the whole window: on black, 12 px from the
// window's edges, whole at first; the wheel or a pinch zooms in where it
// points, a drag moves the zoomed picture. A tap outside, the cross or Esc
// closes it.
Item {
    id: viewer
    property string name

    anchors.fill: parent
    z: 100
    focus: true
    Keys.onEscapePressed: viewer.destroy()
    TabFence { active: true }
    Component.onCompleted: forceActiveFocus()

    SupportPicture {
        id: picture
        name: viewer.name
        full: true
    }

    Rectangle {
        anchors.fill: parent
        color: CvTheme.withOpacity(CvTheme.scrim, 0.6)
        MouseArea {
            anchors.fill: parent
            onClicked: viewer.destroy()
        }
    }

    Rectangle {
        id: box
        objectName: "pictureViewer"
        anchors.fill: parent
        anchors.margins: 12
        radius: 16
        color: CvTheme.scrim
        clip: true
        // Taps on the picture itself stay here.
        MouseArea { anchors.fill: parent }

        Flickable {
            id: view
            objectName: "pictureZoom"
            property real zoom: 1
            anchors.fill: parent
            contentWidth: width * zoom
            contentHeight: height * zoom
            boundsBehavior: Flickable.StopAtBounds

            // Zooms by `factor` (between whole and eight times) keeping the
            // point under (x, y) of the view where it is.
            function zoomAt(factor, x, y) {
                const next = Math.min(Math.max(zoom * factor, 1), 8)
                const grown = next / zoom
                const pointX = (contentX + x) * grown - x
                const pointY = (contentY + y) * grown - y
                zoom = next
                contentX = Math.min(Math.max(pointX, 0), Math.max(contentWidth - width, 0))
                contentY = Math.min(Math.max(pointY, 0), Math.max(contentHeight - height, 0))
            }

            SupportPictureFace {
                width: view.contentWidth
                height: view.contentHeight
                image: picture.image
                radius: 8
                crop: false
            }

            PinchArea {
                anchors.fill: parent
                onPinchUpdated: (pinch) => view.zoomAt(pinch.scale / pinch.previousScale,
                    pinch.center.x - view.contentX, pinch.center.y - view.contentY)
            }
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: (wheel) => view.zoomAt(wheel.angleDelta.y > 0 ? 1.25 : 0.8, wheel.x, wheel.y)
        }

        Spinner {
            visible: picture.loading
            anchors.centerIn: parent
            color: CvTheme.textSecondary
        }
        BodyText {
            visible: picture.failed
            anchors.centerIn: parent
            text: picture.failureText
            color: CvTheme.textTertiary
            font.pixelSize: 12
        }

        CloseButton {
            objectName: "closeViewer"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            size: 34
            color: CvTheme.withOpacity(CvTheme.text, 0.14)
            onClicked: viewer.destroy()
        }
    }
}
