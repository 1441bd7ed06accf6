import QtQuick
import Corvane

// The modal bottom sheet of servers over the whole page. Its model lives
// only while the sheet is open, and with it the quiet delay passes.
Item {
    id: sheet
    property bool opened: false

    function open() { opened = true }
    function close() { opened = false }

    // 0 hidden below the page, 1 fully up; only a change of `opened`
    // animates it, never a change of the page's size.
    property real shownPart: opened ? 1 : 0
    Behavior on shownPart { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

    visible: shownPart > 0
    z: 10

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.55 * sheet.shownPart
        MouseArea {
            anchors.fill: parent
            enabled: sheet.opened
            onClicked: sheet.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "serverSheetPanel"
        width: Math.min(sheet.width - 16, 640)
        height: Math.min(content.implicitHeight, 0.85 * sheet.height)
        x: (sheet.width - width) / 2
        y: sheet.height - sheet.shownPart * (height + 8)
        radius: 24
        color: CvTheme.cardBottom
        border.width: 1
        border.color: CvTheme.line
        clip: true

        // Taps on the panel stay on it.
        MouseArea { anchors.fill: parent }

        Loader {
            id: content
            anchors.fill: parent
            active: sheet.opened || sheet.shownPart > 0
            sourceComponent: sheetContent
        }
    }

    Component {
        id: sheetContent
        Item {
            id: body
            readonly property ServerSheetListModel model: ServerSheetListModel {
                onCloseRequested: sheet.close()
            }
            implicitHeight: header.height + list.contentHeight + 24

            Component.onCompleted: if (sheet.opened) model.open()
            Connections {
                target: sheet
                function onOpenedChanged() {
                    if (sheet.opened)
                        body.model.open()
                    else
                        body.model.close()
                }
            }

            Column {
                id: header
                width: parent.width
                topPadding: 10
                spacing: 0

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 4
                    radius: 2
                    color: CvTheme.lineStrong
                }
                Item {
                    width: parent.width
                    height: 52
                    Heading {
                        anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                        size: 17
                        text: "Выбор сервера"
                    }
                    RefreshSubButton {
                        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    }
                }
                Text {
                    visible: body.model.explanation !== ""
                    x: 20
                    width: parent.width - 40
                    bottomPadding: 10
                    text: body.model.explanation
                    color: CvTheme.textSecondary
                    font.family: CvTheme.bodyFont
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }

            ListView {
                id: list
                objectName: "serverList"
                anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14; rightMargin: 14; bottomMargin: 12 }
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: body.model
                delegate: ServerRow {
                    width: list.width
                    onChosen: index => body.model.choose(index)
                }
            }
        }
    }
}
