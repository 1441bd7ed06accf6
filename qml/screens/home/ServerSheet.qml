import QtQuick
import Corvane

// The modal bottom sheet of servers over the whole page. Its model lives
// only while the sheet is open, and with it the quiet delay passes. It
// closes by a tap beside it, by Esc, or by pulling its handle down far
// enough (the model says how far); a shorter pull springs back.
FocusScope {
    id: sheet
    property bool opened: false
    // Where the keyboard focus was before the sheet took it for Esc.
    property Item focusBefore: null

    function open() {
        held = false
        pull = 0
        focusBefore = Window.activeFocusItem
        opened = true
        forceActiveFocus()
    }
    function close() {
        opened = false
        if (activeFocus && focusBefore)
            focusBefore.forceActiveFocus()
        focusBefore = null
    }

    Keys.onEscapePressed: close()
    TabFence { active: sheet.opened }

    // 0 hidden below the page, 1 fully up; only a change of `opened`
    // animates it, never a change of the page's size.
    property real shownPart: opened ? 1 : 0
    Behavior on shownPart { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

    // How far the handle has brought the panel down. It follows the pointer
    // while held and springs back when let go short; a sheet that closes
    // goes on down from where it was let go.
    property real pull: 0
    property bool held: false
    Behavior on pull {
        enabled: !sheet.held && sheet.opened
        SpringAnimation { spring: 4; damping: 0.4 }
    }

    function letGo(closes) {
        held = false
        if (closes)
            close()
        else
            pull = 0
    }

    visible: shownPart > 0
    z: 10

    Rectangle {
        anchors.fill: parent
        color: CvTheme.scrim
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
        y: sheet.height - sheet.shownPart * (height + 8) + sheet.pull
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
            readonly property ServerSheetModel model: ServerSheetModel {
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
                spacing: 0

                // The handle and the title row are what a pull grabs.
                Item {
                    objectName: "serverSheetGrip"
                    width: parent.width
                    height: handle.y + handle.height + titleRow.height

                    DragHandler {
                        target: null
                        xAxis.enabled: false
                        onActiveChanged: {
                            if (active)
                                sheet.held = true
                            else
                                sheet.letGo(body.model.closesAfterPull(sheet.pull, panel.height))
                        }
                        onTranslationChanged: if (active) sheet.pull = Math.max(0, translation.y)
                    }

                    Rectangle {
                        id: handle
                        objectName: "serverSheetHandle"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 10
                        width: 40
                        height: 4
                        radius: 2
                        color: CvTheme.lineStrong
                    }
                    Item {
                        id: titleRow
                        anchors.top: handle.bottom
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
                }
                BodyText {
                    visible: body.model.explanation !== ""
                    x: 20
                    width: parent.width - 40
                    bottomPadding: 10
                    text: body.model.explanation
                    color: CvTheme.textSecondary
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
