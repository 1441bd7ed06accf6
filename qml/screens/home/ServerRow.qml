import QtQuick
import Corvane

// One line of the server sheet: a server, the automatic choice, a section
// caption or a note. Decided entirely by the model's row.
Item {
    id: row
    required property int index
    required property string kind
    required property string title
    required property string subtitle
    required property string flag
    required property bool tappable
    required property bool marked
    required property bool pingSpinner
    required property string pingText
    required property color pingColor
    signal chosen(int index)

    readonly property bool isChoice: kind === "server" || kind === "automatic"
    implicitHeight: isChoice ? 66 : kind === "section" ? caption.implicitHeight + 22 : note.implicitHeight + 16

    Column {
        id: caption
        visible: row.kind === "section"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 6 }
        spacing: 3
        BodyText {
            text: row.title
            color: CvTheme.textSecondary
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.6
        }
        BodyText {
            visible: row.subtitle !== ""
            width: parent.width
            text: row.subtitle
            color: CvTheme.textTertiary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    BodyText {
        id: note
        visible: row.kind === "note"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        horizontalAlignment: Text.AlignHCenter
        text: row.title
        color: CvTheme.textSecondary
        wrapMode: Text.Wrap
    }

    Rectangle {
        visible: row.isChoice
        anchors { fill: parent; topMargin: 4; bottomMargin: 4 }
        radius: 16
        color: row.marked ? CvTheme.withOpacity(CvTheme.accent, 0.08) : CvTheme.withOpacity(CvTheme.cardTop, 0.7)
        border.width: 1
        border.color: row.marked ? CvTheme.markedBorder : CvTheme.line

        FlagTile {
            id: tile
            visible: row.kind === "server"
            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
            flag: row.flag
            highlighted: row.marked
        }
        Rectangle {
            visible: row.kind === "automatic"
            anchors.fill: tile
            radius: tile.radius
            color: row.marked ? CvTheme.markedFill : CvTheme.inputFill
            border.width: 1
            border.color: row.marked ? CvTheme.markedBorder : CvTheme.line
            LineIcon {
                anchors.centerIn: parent
                name: "sparkle"
                size: 18
                color: row.marked ? CvTheme.accent : CvTheme.textSecondary
            }
        }

        Column {
            anchors { left: tile.right; leftMargin: 12; right: trailing.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            spacing: 2
            BodyText {
                width: parent.width
                text: row.title
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                text: row.subtitle
                color: CvTheme.textSecondary
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }

        Row {
            id: trailing
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            spacing: 12
            PingBadge {
                visible: row.kind === "server"
                anchors.verticalCenter: parent.verticalCenter
                spinner: row.pingSpinner
                text: row.pingText
                color: row.pingColor
            }
            Rectangle {
                visible: row.tappable
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                radius: 10
                color: row.marked ? CvTheme.accent : "transparent"
                border.width: 2
                border.color: row.marked ? CvTheme.accent : CvTheme.lineStrong
                Rectangle {
                    visible: row.marked
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 4
                    color: CvTheme.onAccent
                }
            }
        }

        Pressable {
            enabled: row.tappable
            name: row.title
            role: Accessible.RadioButton
            checkable: true
            checked: row.marked
            ringRadius: 14
            onActivated: row.chosen(row.index)
        }
    }
}
