import QtQuick
import Corvane

// The panel's tabs in one scrollable row, the chosen one bold and underlined.
Flickable {
    id: strip
    property var titles: []
    property int current: 0
    signal chosen(int index)

    height: 40
    contentWidth: tabRow.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // Keeps the chosen tab in view when a swipe moves to it or the window
    // narrows.
    onCurrentChanged: reveal()
    onWidthChanged: reveal()
    function reveal() {
        // Before the tabs are made (the first width) there is nothing to show.
        if (current < 0 || current >= tabRepeater.count)
            return
        const tab = tabRepeater.itemAt(current)
        if (tab.x < contentX)
            contentX = tab.x
        else if (tab.x + tab.width > contentX + width)
            contentX = Math.min(tab.x + tab.width - width, contentWidth - width)
    }

    Row {
        id: tabRow
        height: parent.height
        Repeater {
            id: tabRepeater
            model: strip.titles
            Item {
                required property string modelData
                required property int index
                readonly property bool chosen: index === strip.current
                objectName: "tab-" + index
                width: tabText.implicitWidth + 28
                height: tabRow.height
                BodyText {
                    id: tabText
                    anchors.centerIn: parent
                    text: modelData
                    font.pixelSize: 14
                    font.bold: parent.chosen
                    color: parent.chosen ? CvTheme.text : CvTheme.textSecondary
                }
                Rectangle {
                    visible: parent.chosen
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: tabText.implicitWidth + 8
                    height: 2
                    radius: 1
                    color: CvTheme.accent
                }
                Pressable {
                    name: modelData
                    role: Accessible.PageTab
                    checkable: true
                    checked: parent.chosen
                    ringRadius: 8
                    onActivated: strip.chosen(index)
                }
            }
        }
    }
}
