import QtQuick
import Corvane

// The step card: counter, title, explanation, and the skip and next buttons.
// It sits under or over the hole as the model says; while `glides` is set a
// change of place eases out instead of jumping.
Item {
    id: card
    required property TourModel model
    property bool glides: false

    height: content.implicitHeight + 40
    // Kept 8 px inside the window rather than exactly 14 px off the hole:
    // in a small window a tall control near the middle, or a long text at
    // the narrow width, can leave less room on the hole's side than the card
    // needs. Cut off by the window's edge, its text and buttons would be out
    // of reach; overlapping the edge of the hole is the lesser harm.
    y: Math.max(8, Math.min(parent.height - height - 8,
        model.cardBelow ? model.cardEdge : model.cardEdge - height))
    Behavior on y {
        enabled: card.glides
        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
    }

    SoftShadow {
        color: CvTheme.accentGlow
        cornerRadius: 20
        blur: 28
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        border.width: 1
        border.color: CvTheme.withOpacity(CvTheme.accent, 0.6)
        gradient: Gradient {
            GradientStop { position: 0; color: CvTheme.tourCardTop }
            GradientStop { position: 1; color: CvTheme.inputFill }
        }
    }

    // Taps on the card are its own, not "go on".
    MouseArea { anchors.fill: parent }

    Column {
        id: content
        x: 20
        y: 20
        width: card.width - 40
        spacing: 8

        BodyText {
            objectName: "tourCounter"
            text: card.model.counterText
            color: CvTheme.accent
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Heading {
            objectName: "tourTitle"
            width: parent.width
            size: 18
            text: card.model.title
            wrapMode: Text.Wrap
        }
        BodyText {
            width: parent.width
            text: card.model.body
            color: CvTheme.textSecondary
            lineHeight: 1.25
            wrapMode: Text.Wrap
        }
        Item {
            width: parent.width
            height: next.implicitHeight

            TextButton {
                objectName: "tourSkip"
                visible: !card.model.lastStep
                anchors.left: parent.left
                anchors.leftMargin: -12
                label: "Пропустить"
                color: CvTheme.textSecondary
                onClicked: card.model.close()
            }
            TextButton {
                id: next
                objectName: "tourNext"
                anchors.right: parent.right
                anchors.rightMargin: -12
                label: card.model.nextText
                onClicked: card.model.next()
            }
        }
    }
}
