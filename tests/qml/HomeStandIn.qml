import QtQuick
import Corvane

// A stand-in for the home screen: the five controls the tour lights, by
// their objectNames, in a scrolling column whose last card sits below the
// fold of a 640-pixel window.
Item {
    id: home
    signal settingsRequested

    Flickable {
        id: list
        objectName: "homeList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 40

        Column {
            id: column
            x: 22
            y: 8
            width: list.width - 44
            spacing: 18

            Item {
                width: parent.width
                height: 44
                Rectangle {
                    objectName: "tourSettings"
                    anchors.right: parent.right
                    width: 44
                    height: 44
                    radius: 14
                    color: CvTheme.cardTop
                    Text { anchors.centerIn: parent; text: "☰"; color: CvTheme.text; font.pixelSize: 20 }
                    MouseArea { anchors.fill: parent; onClicked: home.settingsRequested() }
                }
            }
            Rectangle {
                objectName: "tourRing"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 230
                height: 230
                radius: 115
                color: "transparent"
                border.width: 6
                border.color: CvTheme.accent
                Text { anchors.centerIn: parent; text: "START"; color: CvTheme.text; font.pixelSize: 22 }
            }
            Repeater {
                model: [["tourWhitelist", "Обход белых списков", 64], ["tourServerCard", "Сервер", 84],
                    ["tourSubscription", "Подписка активна", 120]]
                GlassCard {
                    required property var modelData
                    objectName: modelData[0]
                    width: column.width
                    height: modelData[2]
                    BodyText { text: modelData[1] }
                }
            }
        }
    }
}
