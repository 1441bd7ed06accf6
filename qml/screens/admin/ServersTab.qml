import QtQuick
import Corvane

// "Серверы": the fleet with each node's health, and a reconnect for sick ones.
LoadListView {
    id: tab
    readonly property ServersViewModel model: ServersViewModel {
        onNotice: text => TransientMessages.show(text)
    }
    list: model.list
    header: GlassCard {
        padding: 16
        BodyText {
            width: parent.width
            text: tab.model.helpText
            color: CvTheme.textSecondary
            lineHeight: 1.5
            wrapMode: Text.Wrap
            font.pixelSize: 13
        }
    }
    delegate: GlassCard {
        id: tile
        required property bool healthy
        required property string city
        required property string roleText
        required property string roleColorRole
        required property string ip
        required property string address
        required property var facts
        required property string message
        required property var nodeId
        required property bool canReconnect
        readonly property color health: healthy ? CvTheme.success : CvTheme.error
        objectName: "server-" + ip
        width: ListView.view.width
        padding: 16
        borderColor: healthy ? CvTheme.line : CvTheme.withOpacity(CvTheme.error, 0.5)
        Column {
            width: parent.width
            spacing: 8
            Item {
                width: parent.width
                height: Math.max(cityText.implicitHeight, rolePill.height)
                Rectangle {
                    id: dot
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: tile.health
                    Rectangle {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        radius: 9
                        color: CvTheme.withOpacity(tile.health, 0.25)
                        z: -1
                    }
                }
                BodyText {
                    id: cityText
                    anchors.left: dot.right
                    anchors.leftMargin: 10
                    anchors.right: rolePill.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.city
                    font.bold: true
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                Pill {
                    id: rolePill
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.roleText
                    tint: CvTheme[tile.roleColorRole]
                }
            }
            BodyText {
                width: parent.width
                text: tile.address
                color: CvTheme.textSecondary
                font.pixelSize: 13
                wrapMode: Text.Wrap
                // A long press copies the address; from the keyboard, Enter
                // or Space on it does.
                Pressable {
                    clickActivates: false
                    cursorShape: Qt.ArrowCursor
                    name: "Скопировать адрес " + tile.ip
                    ringRadius: 6
                    onPressAndHold: tab.model.copyIp(tile.ip)
                    onActivated: tab.model.copyIp(tile.ip)
                }
            }
            Flow {
                width: parent.width
                spacing: 12
                Repeater {
                    model: tile.facts
                    Row {
                        required property var modelData
                        spacing: 4
                        BodyText {
                            text: modelData.label
                            color: CvTheme.textTertiary
                            font.pixelSize: 13
                        }
                        BodyText {
                            text: modelData.value
                            font.bold: true
                            font.pixelSize: 13
                        }
                    }
                }
            }
            BodyText {
                visible: tile.message !== ""
                width: parent.width
                text: tile.message
                color: CvTheme.warning
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Item {
                visible: tile.canReconnect
                width: parent.width
                height: reconnectButton.implicitHeight
                Row {
                    anchors.right: parent.right
                    spacing: 6
                    LineIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sync"
                        color: CvTheme.accent
                        size: 16
                    }
                    TextButton {
                        id: reconnectButton
                        objectName: "reconnect"
                        label: tab.model.reconnectText
                        onClicked: tab.model.reconnect(tile.nodeId)
                    }
                }
            }
        }
    }
}
