import QtQuick
import Corvane

// Settings: the route modes, the tiles, sign-out and the version line. The
// view model decides what is listed and what each tap does; this page lays
// it out and opens the pages it asks for.
AuroraBackground {
    id: screen
    // Runs the guided tour once this page has closed.
    property QtObject tourStarter
    property PageStack pageStack
    readonly property SettingsViewModel model: SettingsViewModel {
        tourStarter: screen.tourStarter
    }

    function open(component, properties) {
        screen.pageStack.push(component, properties)
    }

    Connections {
        target: screen.model
        // Closing takes this page off together with anything it opened.
        function onCloseRequested() {
            const view = screen.pageStack
            if (!view)
                return
            while (view.depth > 1 && view.currentItem !== screen)
                view.pop(true)
            if (view.currentItem === screen)
                view.pop()
        }
        function onDirectAppsRequested() { screen.open(directAppsPage, {}) }
        function onSupportRequested() { screen.open(supportPage, {}) }
        function onReferralRequested() { referralSheet.open() }
        function onEmployeesRequested() { screen.open(employeesPage, {}) }
        function onAdminRequested() { screen.open(adminPage, {}) }
    }

    Component {
        id: directAppsPage
        DirectAppsScreen {}
    }
    Component {
        id: supportPage
        SupportScreen {}
    }
    Component {
        id: employeesPage
        CorpScreen {}
    }
    Component {
        id: adminPage
        AdminScreen {}
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 8 + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            // Margins of 22; on a wide window the list keeps a readable width.
            width: Math.min(scroller.width - 44, 620)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 0

            PageHeader {
                width: parent.width
                title: "Настройки"
                onBack: screen.pageStack.pop()
            }
            Item { width: 1; height: 14 }
            Kicker { label: "Маршрут" }
            Item { width: 1; height: 10 }
            RouteModesCard {
                width: parent.width
                model: screen.model
                onListRequested: screen.open(directAppsPage, {})
            }
            Item { width: 1; height: 18 }

            GlassCard {
                width: parent.width
                padding: 6
                Column {
                    width: parent.width
                    Repeater {
                        model: screen.model.tiles
                        Column {
                            required property var modelData
                            required property int index
                            width: parent.width
                            TileDivider { visible: index > 0 }
                            SettingsTile {
                                objectName: "tile-" + modelData.key
                                width: parent.width
                                title: modelData.title
                                subtitle: modelData.subtitle
                                tint: CvTheme[modelData.tint]
                                icon: modelData.icon
                                badge: modelData.badge
                                onClicked: screen.model.activateTile(modelData.key)
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }

            GlassCard {
                width: parent.width
                padding: 6
                SettingsTile {
                    objectName: "tile-logout"
                    width: parent.width
                    title: "Выйти из аккаунта"
                    tint: CvTheme.error
                    titleColor: CvTheme.error
                    icon: "power"
                    chevron: false
                    onClicked: screen.model.signOut()
                }
            }
            Item { width: 1; height: 22 }

            BodyText {
                objectName: "versionLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.model.versionLine
                color: CvTheme.textTertiary
                font.pixelSize: 12
            }
        }
    }

    ReferralSheet {
        id: referralSheet
        anchors.fill: parent
    }
}
