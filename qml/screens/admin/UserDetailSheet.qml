import QtQuick
import Corvane

// The detail sheet of one account over its action sheet: dragged by its
// grabber between a quarter and nearly all of the page, starting at 70 %;
// dragged below the quarter it closes. Its content scrolls inside it.
FocusScope {
    id: sheet
    property QtObject model: null
    signal dismissed

    readonly property bool opened: model !== null
    // Where the keyboard focus was before the sheet took it.
    property Item focusBefore: null
    property real extent: 0
    property bool held: false
    onOpenedChanged: {
        extent = 0
        if (opened) {
            extent = model.initialExtent
            focusBefore = Window.activeFocusItem
            forceActiveFocus()
        } else {
            // Hidden with the sheet, the focus may already have left it.
            if (focusBefore)
                focusBefore.forceActiveFocus()
            focusBefore = null
        }
    }
    Behavior on extent {
        enabled: sheet.opened && !sheet.held
        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
    }

    Keys.onEscapePressed: dismissed()
    TabFence { active: sheet.opened }
    visible: opened
    z: 11

    Rectangle {
        anchors.fill: parent
        color: CvTheme.scrim
        opacity: 0.45
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.dismissed()
        }
    }

    Rectangle {
        id: panel
        objectName: "userDetailPanel"
        width: Math.min(sheet.width, 680)
        // The lower corners are pushed below the page's edge.
        height: sheet.extent * sheet.height + radius
        x: (sheet.width - width) / 2
        y: sheet.height - sheet.extent * sheet.height
        radius: 24
        color: CvTheme.cardBottom
        clip: true

        MouseArea { anchors.fill: parent }

        Item {
            id: grabber
            objectName: "userDetailGrabber"
            width: parent.width
            height: 28
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: CvTheme.lineStrong
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                property real startY: 0
                property real startExtent: 0
                onPressed: mouse => {
                    startY = mapToItem(sheet, mouse.x, mouse.y).y
                    startExtent = sheet.extent
                    sheet.held = true
                }
                onPositionChanged: mouse => {
                    const moved = mapToItem(sheet, mouse.x, mouse.y).y - startY
                    sheet.extent = Math.max(0, Math.min(sheet.model.maxExtent, startExtent - moved / sheet.height))
                }
                onReleased: {
                    sheet.held = false
                    const settled = sheet.model.extentAfterDrag(sheet.extent)
                    if (settled === 0)
                        sheet.dismissed()
                    else
                        sheet.extent = settled
                }
            }
        }

        Loader {
            anchors.top: grabber.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: panel.height - panel.radius - grabber.height
            sourceComponent: !sheet.model ? null
                : sheet.model.body === "content" ? detailContent
                : sheet.model.body === "error" ? failure : waiting
        }
    }

    Component {
        id: waiting
        Item {
            Spinner {
                objectName: "userDetailSpinner"
                anchors.centerIn: parent
                width: 28
                height: 28
                color: CvTheme.accent
            }
        }
    }

    Component {
        id: failure
        Item {
            BodyText {
                objectName: "userDetailError"
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.error : ""
                color: CvTheme.textSecondary
            }
        }
    }

    Component {
        id: detailContent
        UserDetailBody {
            model: sheet.model
            onUnlinkAsked: (name, deviceId) => sheet.unlinking = { name: name, deviceId: deviceId }
        }
    }

    // The device whose unlinking is being confirmed, or null.
    property var unlinking: null
    onModelChanged: unlinking = null

    Loader {
        anchors.fill: parent
        z: 12
        active: sheet.unlinking !== null && sheet.model !== null
        sourceComponent: ConfirmDialog {
            title: "Отвязать устройство?"
            text: sheet.model.unlinkQuestion(sheet.unlinking.name)
            confirmLabel: "Отвязать"
            confirmColor: CvTheme.violet
            onAnswered: yes => {
                const deviceId = sheet.unlinking.deviceId
                sheet.unlinking = null
                if (yes)
                    sheet.model.unlink(deviceId)
            }
        }
    }
}
