import QtQuick
import Corvane

// A card: gradient fill, thin border and a soft shadow. Its height follows
// the content.
Item {
    id: card
    default property alias content: body.data
    property real padding: 20
    property color borderColor: CvTheme.line
    // A wash of colour over the fill; none by default.
    property color tint: "transparent"

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    SoftShadow {
        color: CvTheme.cardShadow
        cornerRadius: 20
        blur: 30
        offsetY: 14
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        border.width: 1
        border.color: card.borderColor
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: CvTheme.cardTop }
            GradientStop { position: 1; color: CvTheme.cardBottom }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: card.tint
        visible: card.tint.a > 0
    }

    // While the card's height animates its content may be taller; the clip
    // takes in the padding so glows of the content still show there.
    Item {
        anchors.fill: parent
        clip: true

        Item {
            id: body
            anchors.fill: parent
            anchors.margins: card.padding
        }
    }
}
