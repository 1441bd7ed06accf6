import QtQuick
import Corvane

// "Мимо VPN": the programs found on this machine, the chosen ones ticked,
// with a live search. The page is one list whose header holds everything
// above the programs, so it all scrolls together and long lists stay
// virtualised. Leaving the page stores the choice.
AuroraBackground {
    id: screen
    property PageStack pageStack
    readonly property DirectAppsViewModel model: DirectAppsViewModel {}

    // Any way off the stack counts as leaving, the settings page closing
    // everything it opened included; a window closing with the page open
    // does not.
    readonly property bool onStack: pageStack !== null && pageStack.stacked.indexOf(screen) >= 0
    property bool wasOnStack: false
    onOnStackChanged: {
        if (onStack)
            wasOnStack = true
        else if (wasOnStack)
            model.leave()
    }
    Component.onCompleted: model.load()

    ListView {
        id: list
        objectName: "directAppsList"
        anchors.fill: parent
        model: screen.model.apps
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        bottomMargin: 28
        // Width of the column everything sits in; margins of 22, a readable
        // width on a wide window.
        readonly property real columnWidth: Math.min(width - 44, 620)
        readonly property real columnX: (width - columnWidth) / 2

        header: Item {
            width: list.width
            height: top.implicitHeight + 22

            Column {
                id: top
                x: list.columnX
                y: 8
                width: list.columnWidth
                spacing: 14

                PageHeader {
                    width: parent.width
                    title: screen.model.title
                    onBack: screen.pageStack.pop()
                    Heading {
                        objectName: "selectedCount"
                        size: 22
                        text: screen.model.selectedCount
                        color: CvTheme.accent
                        rightPadding: 6
                    }
                }
                BodyText {
                    objectName: "directAppsExplanation"
                    width: parent.width
                    text: screen.model.explanation
                    color: CvTheme.textSecondary
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                }
                CvTextField {
                    id: searchField
                    objectName: "searchField"
                    width: parent.width
                    implicitHeight: 50
                    placeholder: screen.model.searchHint
                    pixelSize: 15
                    textLeft: 44
                    onTextChanged: screen.model.search = text
                    LineIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"
                        size: 18
                        color: CvTheme.textSecondary
                    }
                }
                Rectangle {
                    objectName: "directAppsNotice"
                    width: parent.width
                    height: noticeText.implicitHeight + 24
                    radius: 14
                    color: CvTheme.withOpacity(CvTheme.warning, 0.1)
                    border.width: 1
                    border.color: CvTheme.withOpacity(CvTheme.warning, 0.35)
                    LineIcon {
                        id: noticeIcon
                        x: 12
                        y: 12
                        name: "info"
                        size: 18
                        color: CvTheme.warning
                    }
                    BodyText {
                        id: noticeText
                        anchors.left: noticeIcon.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        y: 12
                        text: screen.model.notice
                        color: CvTheme.warning
                        font.pixelSize: 13
                        lineHeight: 1.2
                        wrapMode: Text.Wrap
                    }
                }
                BodyText {
                    objectName: "routingNote"
                    visible: text !== ""
                    width: parent.width
                    text: screen.model.routingNote
                    color: CvTheme.error
                    font.pixelSize: 13
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                }
                Spinner {
                    objectName: "appsSpinner"
                    visible: screen.model.body === "loading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: CvTheme.accent
                }
                BodyText {
                    objectName: "appsError"
                    visible: screen.model.body === "error"
                    width: parent.width
                    topPadding: 20
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.model.errorText
                    color: CvTheme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }

        delegate: Item {
            id: entry
            required property bool header
            required property string appId
            required property string label
            required property bool selected
            x: list.columnX
            width: list.columnWidth
            height: header ? systemHeader.implicitHeight : row.implicitHeight

            Column {
                id: systemHeader
                visible: entry.header
                width: parent.width
                topPadding: 16
                bottomPadding: 8
                spacing: 4
                Heading {
                    objectName: "systemHeading"
                    size: 16
                    text: screen.model.systemHeading
                }
                BodyText {
                    width: parent.width
                    text: screen.model.systemNote
                    color: CvTheme.textTertiary
                    font.pixelSize: 13
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                }
            }
            AppCheckRow {
                id: row
                objectName: "app-" + entry.appId
                visible: !entry.header
                width: parent.width
                label: entry.label
                selected: entry.selected
                onToggled: screen.model.toggle(entry.appId)
            }
        }
    }
}
