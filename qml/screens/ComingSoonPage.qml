import QtQuick
import Corvane

// A section whose screen is not in this version yet says so plainly.
AuroraBackground {
    id: page
    property PageStack pageStack
    property string title
    property string note

    PageHeader {
        x: 22
        y: 8
        width: parent.width - 44
        title: page.title
        onBack: page.pageStack.pop()
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12

        Heading {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            size: 18
            text: "Скоро"
        }
        BodyText {
            objectName: "comingSoonText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.note
            color: CvTheme.textSecondary
            wrapMode: Text.Wrap
        }
    }
}
