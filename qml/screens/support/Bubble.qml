import QtQuick
import Corvane

// One message of a conversation as a list's row: the viewer's own at the
// right on the brand gradient, the others at the left on a dark fill under
// their author's name. At most 78 % of the window wide, and never over 520.
Item {
    id: row
    required property bool own
    required property string author
    required property string authorColor
    required property string text
    required property string image
    required property string time

    readonly property real padding: 12
    readonly property real maxWidth: Math.min(0.78 * (Window.window ? Window.window.width : width), 520, width)
    readonly property real maxContentWidth: maxWidth - 2 * padding
    readonly property color timeColor: own ? CvTheme.withOpacity(CvTheme.onAccent, 0.7) : CvTheme.textTertiary

    implicitHeight: bubble.height

    Item {
        id: bubble
        objectName: row.own ? "ownBubble" : "otherBubble"
        x: row.own ? row.width - width : 0
        width: Math.min(row.maxWidth, Math.max(authorText.shownWidth, picture.shownWidth, message.shownWidth,
            timeText.implicitWidth) + 2 * row.padding)
        height: content.implicitHeight + 2 * row.padding

        BubbleShape {
            anchors.fill: parent
            own: row.own
        }

        Column {
            id: content
            x: row.padding
            y: row.padding
            width: parent.width - 2 * row.padding
            spacing: 6

            BodyText {
                id: authorText
                readonly property real shownWidth: visible ? implicitWidth : 0
                objectName: "bubbleAuthor"
                visible: !row.own
                width: parent.width
                text: row.author
                color: CvTheme[row.authorColor]
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            SupportImage {
                id: picture
                readonly property real shownWidth: visible ? implicitWidth : 0
                visible: row.image !== ""
                name: row.image
                maxWidth: row.maxContentWidth
                width: implicitWidth
                height: implicitHeight
            }
            TextEdit {
                id: message
                // Its natural width, one line per paragraph, before wrapping.
                readonly property real shownWidth: visible ? Math.min(implicitWidth, row.maxContentWidth) : 0
                objectName: "bubbleText"
                visible: row.text !== ""
                width: parent.width
                text: row.text
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: row.own ? CvTheme.onAccent : CvTheme.text
                selectionColor: row.own ? CvTheme.withOpacity(CvTheme.background, 0.45) : CvTheme.accent
                selectedTextColor: CvTheme.onAccent
                font.family: CvTheme.bodyFont
                font.pixelSize: 14
            }
            BodyText {
                id: timeText
                anchors.right: parent.right
                text: row.time
                color: row.timeColor
                font.pixelSize: 11
            }
        }
    }
}
