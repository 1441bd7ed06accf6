import QtQuick
import QtQuick.Controls
import Corvane

// The root view: a stack of pages inside the window chrome. Its first page
// is the login or the home screen, re-decided whenever the signed-in state
// changes; the home screen pushes settings, and settings push their own
// pages. The guided tour lies over everything, chrome included.
Rectangle {
    id: root
    color: "#070B14"

    // What the signed-in user sees first; replaceable for tests.
    property Component homePage: Component { HomeScreen {} }
    property Component loginPage: Component { LoginScreen {} }
    readonly property bool signedIn: AppState.isAuthorized
    // The first page shows the home screen.
    property bool homeFirst: false

    function showFirstPage() {
        if (homeFirst)
            starter.homeGone()
        homeFirst = signedIn
        pages.clear(StackView.Immediate)
        const page = pages.push(signedIn ? homePage : loginPage, {}, StackView.Immediate)
        if (signedIn) {
            if (page.settingsRequested !== undefined)
                page.settingsRequested.connect(openSettings)
            starter.homeShown()
        }
    }

    function openSettings() {
        pages.push(settingsPage)
    }

    onSignedInChanged: showFirstPage()
    Component.onCompleted: showFirstPage()

    HomeTourStarter {
        id: starter
        onTourRequested: tour.startHomeTour()
    }

    DesktopFrame {
        anchors.fill: parent

        StackView {
            id: pages
            objectName: "pages"
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: settingsPage
        SettingsScreen {
            tourStarter: starter
        }
    }

    TourOverlay {
        id: tour
        anchors.fill: parent
        z: 10
        onClosed: starter.tourClosed()
    }
}
