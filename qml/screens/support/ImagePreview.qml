import QtQuick
import Corvane

// A picture about to be sent: 120 px high in its own proportions (cropped
// where the row is too narrow), rounded, at the left, with a small round
// button in its corner that takes it off.
Item {
    id: preview
    property var image
    signal removed

    // A picture that does not decode keeps a square.
    readonly property real aspect: face.implicitHeight > 0 ? face.implicitWidth / face.implicitHeight : 1
    implicitHeight: 120

    // Under the picture: what shows of one that does not decode.
    Rectangle {
        anchors.fill: face
        radius: 12
        color: CvTheme.inputFill
    }

    SupportPictureFace {
        id: face
        width: Math.min(preview.width, preview.height * preview.aspect)
        height: preview.height
        image: preview.image
        radius: 12
        crop: true
    }

    CloseButton {
        objectName: "removePicture"
        name: "Убрать картинку"
        anchors.top: face.top
        anchors.right: face.right
        anchors.margins: 6
        onClicked: preview.removed()
    }
}
