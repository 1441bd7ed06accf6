import QtQuick
import Corvane
import QtQuick.Controls.Material

// The root view: the signed-in state decides the page, re-decided on every
// change of the application state.
Rectangle {
    id: root
    color: "#070B14"
    Material.theme: Material.Dark
    Material.accent: "#5B8CFF"
    Material.background: "#070B14"
    Material.foreground: "#E8EDF7"
    Material.primary: "#0E1526"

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
