import QtQuick
import Corvane

// The root view: a stack of pages inside the window chrome. Its first page
// is the login or the home screen, re-decided whenever the signed-in state
// changes; the home screen pushes settings, and settings push their own
// pages. The guided tour lies over everything, chrome included.
Rectangle {
    id: root
    color: CvTheme.background

    // What the signed-in user sees first; replaceable for tests. Pages other
    // than the login one are compiled when first wanted, so a start builds
    // only what it shows.
    property Component homePage: null
    property Component loginPage: Component { LoginScreen {} }
    property Component settingsPage: null
    readonly property bool signedIn: AppState.isAuthorized
    // The first page shows the home screen.
    property bool homeFirst: false

    function showFirstPage() {
        if (homeFirst)
            starter.homeGone()
        homeFirst = signedIn
        pages.clear()
        if (signedIn && !homePage)
            homePage = Qt.createComponent("screens/HomeScreen.qml")
        const page = pages.push(signedIn ? homePage : loginPage, {}, true)
        if (signedIn) {
            if (page.settingsRequested !== undefined)
                page.settingsRequested.connect(openSettings)
            starter.homeShown()
        }
    }

    function openSettings() {
        if (!settingsPage)
            settingsPage = Qt.createComponent("screens/SettingsScreen.qml")
        pages.push(settingsPage, { tourStarter: starter })
    }

    onSignedInChanged: showFirstPage()
    Component.onCompleted: showFirstPage()

    TourStarter {
        id: starter
        onTourRequested: tour.startHomeTour()
    }

    DesktopFrame {
        anchors.fill: parent

        PageStack {
            id: pages
            objectName: "pages"
            anchors.fill: parent
            focus: true
        }
    }

    // The tour is built the first time it runs.
    Loader {
        id: tour
        anchors.fill: parent
        z: 10
        active: false
        source: "screens/tour/TourOverlay.qml"

        function startHomeTour() {
            active = true
            item.startHomeTour(root)
        }

        Connections {
            target: tour.item
            function onClosed() { starter.tourClosed() }
        }
    }
}
