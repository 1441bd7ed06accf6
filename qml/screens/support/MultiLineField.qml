import QtQuick
import Corvane

// A filled box for text of several lines: it grows with the text between
// `minLines` and `maxLines` lines, then scrolls, keeping the cursor in
// view. The hint shows while the box is empty.
Rectangle {
    id: field
    property alias text: edit.text
    property string hint
    property int minLines: 1
    property int maxLines: 5
    readonly property real lineHeight: metrics.lineSpacing
    readonly property real verticalPadding: minLines > 1 ? 14 : 11

    function takeFocus() { edit.forceActiveFocus() }

    implicitHeight: Math.min(Math.max(edit.contentHeight, minLines * lineHeight), maxLines * lineHeight)
        + 2 * verticalPadding
    radius: 14
    color: CvTheme.inputFill
    border.width: edit.activeFocus ? 1.6 : 1
    border.color: edit.activeFocus ? CvTheme.accent : CvTheme.line

    FontMetrics {
        id: metrics
        font: edit.font
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: field.verticalPadding
        anchors.bottomMargin: field.verticalPadding
        contentWidth: width
        contentHeight: edit.contentHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        function keepInView(cursor) {
            if (contentY > cursor.y)
                contentY = cursor.y
            else if (contentY + height < cursor.y + cursor.height)
                contentY = cursor.y + cursor.height - height
        }

        TextEdit {
            id: edit
            width: scroller.width
            color: CvTheme.text
            selectionColor: CvTheme.accent
            selectedTextColor: CvTheme.onAccent
            font.family: CvTheme.bodyFont
            font.pixelSize: 15
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            // Without ImhNoAutoUppercase input methods capitalise sentences.
            inputMethodHints: Qt.ImhMultiLine
            onCursorRectangleChanged: scroller.keepInView(cursorRectangle)
            Accessible.role: Accessible.EditableText
            Accessible.name: field.hint
            Accessible.multiLine: true
        }
    }

    BodyText {
        x: scroller.x
        y: scroller.y
        width: scroller.width
        visible: edit.length === 0 && !edit.preeditText
        text: field.hint
        color: CvTheme.textTertiary
        font.pixelSize: 15
        wrapMode: Text.Wrap
        maximumLineCount: field.maxLines
        elide: Text.ElideRight
    }
}
