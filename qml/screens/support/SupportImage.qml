import QtQuick
import Corvane

// A message's picture: a small spinner while it downloads, a muted line if
// it could not be had, else the picture cropped to 180 px high with rounded
// corners. A tap opens it whole over the window.
Item {
    id: image
    property string name
    // Where the full-screen view is laid over: the page.
    property Item viewerParent

    implicitWidth: picture.loaded ? Math.min(picture.image.width * 180 / Math.max(1, picture.image.height), 520) : 160
    implicitHeight: picture.failed ? failure.implicitHeight : picture.loaded ? 180 : 110

    SupportPicture {
        id: picture
        name: image.name
    }

    Spinner {
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: picture.loading
    }

    BodyText {
        id: failure
        objectName: "pictureFailed"
        visible: picture.failed
        text: picture.failureText
        font.pixelSize: 12
        color: CvTheme.textTertiary
    }

    SupportPictureFace {
        objectName: "pictureShown"
        anchors.fill: parent
        visible: picture.loaded
        image: picture.image
        crop: true
        radius: 10
    }

    MouseArea {
        anchors.fill: parent
        enabled: picture.loaded
        cursorShape: Qt.PointingHandCursor
        onClicked: viewer.createObject(image.viewerParent || image.Window.contentItem, { name: image.name })
    }

    Component {
        id: viewer
        PictureViewer {}
    }
}
