import QtQuick
import Corvane

// The ticket's status menu, dropped from the header's dots at the top
// right. Any tap outside it or Esc closes it; while it is open the
// keyboard moves among its entries.
FocusScope {
    id: menu
    // { label, status } in order.
    property var entries: []
    property bool open: false
    property real dropY: 0
    signal chosen(string status)

    visible: open
    // Where the keyboard focus was when the menu opened.
    property Item focusBefore: null
    onOpenChanged: {
        if (open) {
            focusBefore = Window.activeFocusItem
            forceActiveFocus()
        } else if (focusBefore) {
            focusBefore.forceActiveFocus()
            focusBefore = null
        }
    }
    Keys.onEscapePressed: open = false
    TabFence { active: menu.open }

    MouseArea {
        anchors.fill: parent
        onClicked: menu.open = false
    }

    GlassCard {
        objectName: "statusMenu"
        anchors.right: parent.right
        y: menu.dropY
        width: 200
        padding: 6

        Column {
            width: parent.width
            Repeater {
                model: menu.entries
                Rectangle {
                    required property var modelData
                    objectName: "statusEntry-" + modelData.status
                    width: parent.width
                    height: 42
                    radius: 12
                    color: entryArea.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.08) : "transparent"
                    BodyText {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        font.pixelSize: 15
                    }
                    Pressable {
                        id: entryArea
                        name: modelData.label
                        hoverEnabled: true
                        onActivated: {
                            menu.open = false
                            menu.chosen(modelData.status)
                        }
                    }
                }
            }
        }
    }
}
