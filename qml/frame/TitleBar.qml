import QtQuick
import Corvane

// The window's own title bar: logo, wordmark and status on a move handle,
// and the three window buttons. The middle button follows the window's
// maximised state, asked once at creation and then followed by its events.
Item {
    id: bar
    property bool maximized: false

    height: 42
    Component.onCompleted: maximized = WindowManager.isMaximized()

    Connections {
        target: WindowManager
        function onMaximizedChanged(isMaximized) { bar.maximized = isMaximized }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: CvTheme.inputFill }
            GradientStop { position: 1; color: CvTheme.background }
        }
    }

    MouseArea {
        id: moveArea
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: buttons.left }
        onPressed: WindowManager.startMove()
        onDoubleClicked: bar.maximized ? WindowManager.unmaximize() : WindowManager.maximize()
    }

    Row {
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 8

        CvLogo {
            size: 22
            anchors.verticalCenter: parent.verticalCenter
        }
        CvWordmark {
            size: 15
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: 4; height: 1 }
        StatusChip {
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Row {
        id: buttons
        anchors { right: parent.right; top: parent.top }

        WinButton {
            kind: "minimize"
            onTapped: WindowManager.minimize()
        }
        WinButton {
            objectName: "maximizeButton"
            kind: bar.maximized ? "restore" : "maximize"
            onTapped: bar.maximized ? WindowManager.unmaximize() : WindowManager.maximize()
        }
        WinButton {
            objectName: "closeButton"
            kind: "close"
            onTapped: WindowManager.close()
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: CvTheme.line
    }
}
