import QtQuick
import Corvane

// The root view: the signed-in state decides the page, re-decided on every
// change of the application state.
Rectangle {
    id: root
    color: "#070B14"

    DesktopFrame {
        anchors.fill: parent

        Loader {
            anchors.fill: parent
            sourceComponent: AppState.isAuthorized ? homePage : loginPage
        }
    }

    Component {
        id: loginPage
        LoginScreen {}
    }
    Component {
        id: homePage
        HomeScreen {}
    }
}
