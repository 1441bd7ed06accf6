import QtQuick
import Corvane

// A message's picture, downloaded once for the whole run: a small spinner
// while it comes, a muted line when it does not, else the picture 180 px
// high in its own proportions (cropped where the bubble is too narrow),
// rounded. A tap shows it whole over the window.
Item {
    id: shown
    property string name
    // The widest the bubble lets it be.
    property real maxWidth: 520

    readonly property real aspect: face.implicitHeight > 0 ? face.implicitWidth / face.implicitHeight : 1

    implicitWidth: picture.loaded ? Math.min(maxWidth, Math.max(120, 180 * aspect))
        : picture.failed ? failure.implicitWidth : Math.min(maxWidth, 160)
    implicitHeight: picture.loaded ? 180 : picture.failed ? failure.implicitHeight : 110

    SupportPicture {
        id: picture
        name: shown.name
    }

    Rectangle {
        visible: picture.loading
        anchors.fill: parent
        radius: 12
        color: CvTheme.withOpacity(CvTheme.background, 0.35)
        Spinner {
            anchors.centerIn: parent
            width: 18
            height: 18
            color: CvTheme.textSecondary
        }
    }

    BodyText {
        id: failure
        objectName: "pictureFailed"
        visible: picture.failed
        text: picture.failureText
        color: CvTheme.textTertiary
        font.pixelSize: 12
    }

    SupportPictureFace {
        id: face
        objectName: "messagePicture"
        visible: picture.loaded
        anchors.fill: parent
        image: picture.image
        radius: 12
        crop: true
        Pressable {
            name: "Открыть картинку"
            onActivated: viewer.createObject(shown.Window.window.contentItem, { name: shown.name })
        }
    }

    Component {
        id: viewer
        PictureViewer {}
    }
}
