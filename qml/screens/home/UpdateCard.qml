import QtQuick
import Corvane

// A newer build on offer: one press downloads and installs it; while it
// downloads a thin bar replaces the button.
GlassCard {
    id: card
    readonly property UpdateCardModel model: UpdateCardModel {}
    padding: 16
    tint: CvTheme.withOpacity(CvTheme.success, 0.07)
    borderColor: CvTheme.withOpacity(CvTheme.success, 0.35)
    visible: model.shown

    Item {
        width: card.width - 2 * card.padding
        height: Math.max(chip.height, texts.implicitHeight)

        IconChip {
            id: chip
            size: 40
            tint: CvTheme.success
            LineIcon { anchors.centerIn: parent; name: "download"; size: 21; color: CvTheme.success }
        }
        Column {
            id: texts
            anchors { left: chip.right; leftMargin: 14; right: close.left; rightMargin: 8 }
            spacing: 6
            BodyText {
                objectName: "updateTitle"
                width: parent.width
                text: card.model.title
                font.pixelSize: 15
                font.bold: true
                wrapMode: Text.Wrap
            }
            BodyText {
                objectName: "updateHint"
                width: parent.width
                text: card.model.hint
                color: CvTheme.textSecondary
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 2 }
            GradientButton {
                objectName: "updateButton"
                visible: !card.model.downloading
                width: parent.width
                implicitHeight: 42
                label: "Обновить"
                action: () => card.model.update()
            }
            Column {
                visible: card.model.downloading
                width: parent.width
                spacing: 6
                Rectangle {
                    id: track
                    objectName: "updateProgressBar"
                    width: parent.width
                    height: 4
                    radius: 2
                    color: CvTheme.line
                    clip: true
                    Rectangle {
                        visible: !card.model.indeterminate
                        height: parent.height
                        radius: 2
                        width: parent.width * card.model.progress
                        color: CvTheme.success
                    }
                    Rectangle {
                        id: runner
                        visible: card.model.indeterminate
                        height: parent.height
                        radius: 2
                        width: parent.width * 0.3
                        color: CvTheme.success
                        NumberAnimation on x {
                            from: -runner.width
                            to: track.width
                            duration: 1200
                            loops: Animation.Infinite
                            running: runner.visible && card.visible
                        }
                    }
                }
                BodyText {
                    objectName: "updateProgressText"
                    text: card.model.progressText
                    color: CvTheme.textSecondary
                    font.pixelSize: 12
                }
            }
        }
        Item {
            id: close
            objectName: "updateClose"
            anchors.right: parent.right
            width: 28
            height: 28
            LineIcon { anchors.centerIn: parent; name: "cross"; size: 16; color: CvTheme.textSecondary }
            Pressable {
                name: "Скрыть"
                onActivated: card.model.dismiss()
            }
        }
    }
}
