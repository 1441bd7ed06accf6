import QtQuick
import Corvane

// One message: the viewer's own at the right on the accent gradient, the
// other side's at the left on a dark fill under the author's name; then its
// picture, its text (selectable) and, small at the bottom right, its time.
Item {
    id: bubble
    required property bool own
    required property string author
    required property string authorColor
    required property string text
    required property string image
    required property string time
    // The page, for the picture's full-screen view.
    property Item viewerParent

    readonly property real widest: Math.min(parent ? parent.width * 0.78 : 520, 520)
    readonly property real padding: 12

    width: parent ? parent.width : widest
    implicitHeight: card.height + 8

    Rectangle {
        id: card
        anchors.right: bubble.own ? parent.right : undefined
        anchors.left: bubble.own ? undefined : parent.left
        width: Math.min(bubble.widest, Math.max(column.implicitWidth, 80) + 2 * bubble.padding)
        height: column.implicitHeight + 2 * bubble.padding
        radius: 16
        border.width: bubble.own ? 0 : 1
        border.color: CvTheme.line
        color: CvTheme.cardTop
        gradient: bubble.own ? ownFill : null

        Gradient {
            id: ownFill
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: CvTheme.accent }
            GradientStop { position: 1; color: CvTheme.violet }
        }

        // The corner nearest the message's side is nearly square.
        Rectangle {
            width: 16
            height: 16
            anchors.bottom: parent.bottom
            anchors.right: bubble.own ? parent.right : undefined
            anchors.left: bubble.own ? undefined : parent.left
            radius: 4
            color: bubble.own ? CvTheme.violet : CvTheme.cardTop
            border.width: parent.border.width
            border.color: parent.border.color
            z: -1
        }

        Column {
            id: column
            x: bubble.padding
            y: bubble.padding
            width: card.width - 2 * bubble.padding
            spacing: 6

            BodyText {
                visible: !bubble.own
                text: bubble.author
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: CvTheme[bubble.authorColor]
            }
            SupportImage {
                visible: bubble.image !== ""
                name: bubble.image
                viewerParent: bubble.viewerParent
                width: Math.min(implicitWidth, bubble.widest - 2 * bubble.padding)
            }
            TextEdit {
                visible: bubble.text !== ""
                width: Math.min(implicitWidth, bubble.widest - 2 * bubble.padding)
                text: bubble.text
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: bubble.own ? CvTheme.onAccent : CvTheme.text
                selectionColor: CvTheme.withOpacity(CvTheme.onAccent, 0.3)
                font.family: CvTheme.bodyFont
                font.pixelSize: 14
            }
            BodyText {
                anchors.right: parent.right
                text: bubble.time
                font.pixelSize: 11
                color: bubble.own ? CvTheme.withOpacity(CvTheme.onAccent, 0.75) : CvTheme.textTertiary
            }
        }
    }
}
