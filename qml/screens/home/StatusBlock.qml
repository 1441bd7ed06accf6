import QtQuick
import Corvane

// The state in words: the heading in the status colour and one line under
// it. A change of status cross-fades the two in 250 ms; within one status
// (a new stage line) the text simply follows.
Item {
    id: block
    required property HomeViewModel model
    readonly property string status: model.status
    property bool flipped: false

    implicitHeight: Math.max(first.implicitHeight, second.implicitHeight)

    // Readers hear the state once, from the model, not from the two
    // cross-fading layers; a change of it is announced as a new name.
    Accessible.role: Accessible.StaticText
    Accessible.name: model.statusLine !== "" ? model.heading + ". " + model.statusLine : model.heading

    component Layer: Column {
        property string heading
        property string line
        property color headingColor
        property bool front
        width: parent.width
        spacing: 6
        opacity: front ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Heading {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            size: 22
            text: parent.heading
            color: parent.headingColor
        }
        BodyText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: parent.line
            color: CvTheme.textSecondary
            wrapMode: Text.Wrap
        }
    }

    Layer {
        id: first
        objectName: "statusHeading"
        front: !block.flipped
        heading: block.model.heading
        line: block.model.statusLine
        headingColor: block.model.statusColor
    }
    Layer {
        id: second
        front: block.flipped
    }

    // The layer going out keeps the old words; the one coming in follows
    // the model.
    onStatusChanged: {
        const leaving = flipped ? second : first
        const coming = flipped ? first : second
        leaving.heading = leaving.heading
        leaving.line = leaving.line
        leaving.headingColor = leaving.headingColor
        leaving.objectName = ""
        coming.heading = Qt.binding(() => block.model.heading)
        coming.line = Qt.binding(() => block.model.statusLine)
        coming.headingColor = Qt.binding(() => block.model.statusColor)
        coming.objectName = "statusHeading"
        flipped = !flipped
    }
}
