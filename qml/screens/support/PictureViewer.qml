import QtQuick
import Corvane

// A support picture whole, on black over the window, 12 px from its edges:
// the wheel or a pinch zooms, a drag pans, a tap beside it or Esc closes.
Rectangle {
    id: viewer
    property string name

    anchors.fill: parent
    z: 100
    color: "black"
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: viewer.destroy()

    SupportPicture {
        id: picture
        name: viewer.name
        full: true
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 12
        clip: true
        contentWidth: Math.max(width, face.width)
        contentHeight: Math.max(height, face.height)

        SupportPictureFace {
            id: face
            property real zoom: 1
            width: flick.width * zoom
            height: flick.height * zoom
            x: Math.max(0, (flick.contentWidth - width) / 2)
            y: Math.max(0, (flick.contentHeight - height) / 2)
            image: picture.image
            crop: false
            radius: 0
        }

        PinchHandler {
            property real startZoom: 1
            target: null
            onActiveChanged: if (active) startZoom = face.zoom
            onActiveScaleChanged: face.zoom = Math.max(1, Math.min(6, startZoom * activeScale))
        }
        WheelHandler {
            onWheel: (event) => {
                face.zoom = Math.max(1, Math.min(6, face.zoom * (event.angleDelta.y > 0 ? 1.2 : 1 / 1.2)))
            }
        }
        TapHandler {
            onTapped: if (face.zoom === 1) viewer.destroy()
        }
    }

    Spinner {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: picture.loading
    }
}
