import QtQuick
import Corvane

// The staff's administration panel: nine tabs, changed by the strip or by
// swiping the content. A tab exists only while it is on screen, so leaving
// one drops its state and coming back loads it afresh.
AuroraBackground {
    id: screen
    property PageStack pageStack

    readonly property var tabs: [
        { title: "Обзор", page: overviewTab },
        { title: "Поддержка", page: supportTab },
        { title: "Установки", page: installsTab },
        { title: "Серверы", page: serversTab },
        { title: "Пользователи", page: usersTab },
        { title: "Платежи", page: paymentsTab },
        { title: "Заявки", page: leadsTab },
        { title: "Согласия", page: consentsTab },
        { title: "Уведомления", page: announcementTab }
    ]

    function choose(index) { pager.currentIndex = index }

    Component { id: overviewTab; OverviewTab {} }
    Component { id: supportTab; SupportDeskTab { pageStack: screen.pageStack } }
    Component { id: installsTab; InstallsTab {} }
    Component { id: serversTab; ServersTab {} }
    Component { id: usersTab; UsersTab {} }
    Component { id: paymentsTab; PaymentsTab {} }
    Component { id: leadsTab; LeadsTab {} }
    Component { id: consentsTab; ConsentsTab {} }
    Component { id: announcementTab; AnnouncementTab {} }

    Column {
        id: top
        width: Math.min(parent.width - 32, 680)
        x: (parent.width - width) / 2
        y: 8
        spacing: 4
        PageHeader {
            width: parent.width
            title: "Админ-панель"
            onBack: screen.pageStack.pop()
        }
        AdminTabStrip {
            objectName: "adminTabs"
            width: parent.width
            titles: screen.tabs.map(tab => tab.title)
            current: pager.currentIndex
            onChosen: index => screen.choose(index)
        }
    }

    ListView {
        id: pager
        objectName: "adminPager"
        anchors.top: top.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        // A tap on the strip jumps: passing through the tabs between would
        // make each of them and start its loads.
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        // No tab is kept off screen: one that scrolls away is destroyed.
        cacheBuffer: 0
        reuseItems: false
        clip: true
        model: screen.tabs.length
        delegate: Loader {
            required property int index
            objectName: "adminTab-" + index
            width: pager.width
            height: pager.height
            // The view keeps a neighbour that only touches its edge; that
            // tab is not on screen, so it goes too.
            active: x + width > pager.contentX + 1 && x < pager.contentX + pager.width - 1
            sourceComponent: screen.tabs[index].page
        }
    }
}
