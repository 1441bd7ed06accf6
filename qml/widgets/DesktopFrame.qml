import QtQuick
import Corvane

// The window's own chrome: a title bar to move the window by and the three
// window buttons. Pages go below it.
Item {
    id: frame
    default property alias content: body.data

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 42
        color: "#0B1120"

        MouseArea {
            anchors.fill: parent
            onPressed: WindowManager.startMove()
            onDoubleClicked: WindowManager.isMaximized() ? WindowManager.unmaximize() : WindowManager.maximize()
        }

        Text {
            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
            text: "Corvane"
            color: "#E8EDF7"
            font.pixelSize: 14
            font.bold: true
        }

        Row {
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            Repeater {
                model: [
                    { glyph: "\u2013", action: "minimize" },
                    { glyph: "\u25A1", action: "maximize" },
                    { glyph: "\u2715", action: "close" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    width: 46
                    height: titleBar.height
                    color: hover.containsMouse ? (modelData.action === "close" ? "#E81123" : "#1E2A4A") : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData.glyph
                        color: "#E8EDF7"
                    }
                    MouseArea {
                        id: hover
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            if (parent.modelData.action === "minimize")
                                WindowManager.minimize()
                            else if (parent.modelData.action === "maximize")
                                WindowManager.isMaximized() ? WindowManager.unmaximize() : WindowManager.maximize()
                            else
                                WindowManager.close()
                        }
                    }
                }
            }
        }

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: "#1E2A4A"
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
    }
}
