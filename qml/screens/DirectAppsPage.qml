import QtQuick
import Corvane

// The programs that go around the tunnel in the "Свой" mode, as stored. The
// picker that finds installed programs comes in a later version; until then
// this page only shows the list and lets the user take programs off it.
AuroraBackground {
    id: page
    property PageStack pageStack
    required property SettingsViewModel model

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 8 + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 44, 620)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 14

            PageHeader {
                width: parent.width
                title: "Приложения мимо VPN"
                onBack: page.pageStack.pop()
            }
            BodyText {
                objectName: "directAppsNote"
                width: parent.width
                text: "Выбор из установленных программ появится в следующей версии. "
                    + "Здесь — программы, которые уже идут мимо VPN в режиме «Свой»."
                color: CvTheme.textSecondary
                font.pixelSize: 13
                lineHeight: 1.2
                wrapMode: Text.Wrap
            }

            GlassCard {
                width: parent.width
                padding: 6
                Column {
                    width: parent.width
                    BodyText {
                        visible: AppState.directApps.length === 0
                        width: parent.width
                        padding: 14
                        text: "Список пуст: весь трафик идёт через VPN."
                        color: CvTheme.textSecondary
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: AppState.directApps
                        Column {
                            required property string modelData
                            required property int index
                            width: parent.width
                            TileDivider { visible: index > 0 }
                            Item {
                                width: parent.width
                                height: 52
                                BodyText {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 14
                                    anchors.right: remove.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    elide: Text.ElideMiddle
                                }
                                TextButton {
                                    id: remove
                                    objectName: "remove-" + modelData
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: "Убрать"
                                    color: CvTheme.error
                                    onClicked: page.model.removeDirectApp(modelData)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
