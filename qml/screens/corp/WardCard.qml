import QtQuick
import Corvane

// One ward: its title and devices against the limit; for a ward the user
// manages, its e-mail and a menu ("Включить"/"Отключить", "Удалить") or a
// spinner while its action runs; then its devices, each with an unlink
// button or a spinner while it is being detached.
GlassCard {
    id: card
    required property CorpViewModel page
    required property var ward
    padding: 16

    Column {
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: 30
            Heading {
                objectName: "wardTitle"
                anchors.left: parent.left
                anchors.right: used.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                size: 17
                elide: Text.ElideRight
                text: card.ward.title
            }
            BodyText {
                id: used
                objectName: "wardDevices"
                anchors.right: trailing.left
                anchors.rightMargin: card.ward.owned ? 6 : 0
                anchors.verticalCenter: parent.verticalCenter
                color: CvTheme.accent
                font.bold: true
                text: card.ward.devicesText
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: card.ward.owned ? 30 : 0
                height: 30
                Spinner {
                    objectName: "wardSpinner"
                    anchors.centerIn: parent
                    visible: card.ward.owned && card.ward.busy
                    width: 18
                    height: 18
                }
                Rectangle {
                    objectName: "wardMenuButton"
                    anchors.fill: parent
                    visible: card.ward.owned && !card.ward.busy
                    radius: 10
                    color: menuArea.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.08) : "transparent"
                    LineIcon {
                        anchors.centerIn: parent
                        name: "more"
                        color: CvTheme.textSecondary
                        size: 20
                        lineWidth: 3
                    }
                    Pressable {
                        id: menuArea
                        name: "Действия с сотрудником " + card.ward.emailLine
                        role: Accessible.ButtonMenu
                        hoverEnabled: true
                        onActivated: menu.visible = !menu.visible
                    }
                }
            }
        }

        BodyText {
            objectName: "wardEmail"
            visible: card.ward.owned
            width: parent.width
            elide: Text.ElideRight
            color: card.ward.disabled ? CvTheme.error : CvTheme.textTertiary
            font.pixelSize: 13
            text: card.ward.emailLine
        }

        // The ward's menu, opened under its button.
        Row {
            id: menu
            objectName: "wardMenu"
            visible: false
            anchors.right: parent.right
            spacing: 4
            TextButton {
                objectName: "wardToggle"
                label: card.ward.toggleLabel
                onClicked: {
                    menu.visible = false
                    card.page.toggle(card.ward.wardId)
                }
            }
            TextButton {
                objectName: "wardRemove"
                label: card.page.removeText
                color: CvTheme.error
                onClicked: {
                    menu.visible = false
                    card.page.remove(card.ward.wardId)
                }
            }
        }

        BodyText {
            objectName: "wardNoDevices"
            visible: card.ward.devices.length === 0
            color: CvTheme.textTertiary
            text: card.page.noDevicesText
        }

        Repeater {
            model: card.ward.devices
            Item {
                required property var modelData
                objectName: "device-" + modelData.deviceId
                width: parent.width
                height: 46
                LineIcon {
                    id: deviceIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: "devices"
                    color: CvTheme.textSecondary
                    size: 20
                }
                Column {
                    anchors.left: deviceIcon.right
                    anchors.leftMargin: 12
                    anchors.right: deviceAction.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    BodyText {
                        width: parent.width
                        elide: Text.ElideRight
                        text: modelData.name
                    }
                    BodyText {
                        objectName: "deviceSeen"
                        width: parent.width
                        color: CvTheme.textTertiary
                        font.pixelSize: 12
                        text: modelData.seen
                    }
                }
                Item {
                    id: deviceAction
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    Spinner {
                        objectName: "deviceSpinner"
                        anchors.centerIn: parent
                        visible: modelData.busy
                        width: 18
                        height: 18
                    }
                    Rectangle {
                        objectName: "unlinkButton"
                        anchors.fill: parent
                        visible: !modelData.busy
                        radius: 10
                        color: unlinkArea.containsMouse ? CvTheme.withOpacity(CvTheme.text, 0.08) : "transparent"
                        LineIcon {
                            anchors.centerIn: parent
                            name: "unlink"
                            color: CvTheme.textSecondary
                            size: 18
                        }
                        Pressable {
                            id: unlinkArea
                            name: "Отцепить " + modelData.name
                            hoverEnabled: true
                            onActivated: card.page.drop(card.ward.wardId, modelData.deviceId)
                        }
                        // The tooltip "Отцепить", shown while hovered.
                        Rectangle {
                            visible: unlinkArea.containsMouse
                            anchors.right: parent.right
                            anchors.bottom: parent.top
                            anchors.bottomMargin: 4
                            width: tip.implicitWidth + 16
                            height: tip.implicitHeight + 8
                            radius: 8
                            color: CvTheme.cardTop
                            border.width: 1
                            border.color: CvTheme.line
                            BodyText {
                                id: tip
                                anchors.centerIn: parent
                                font.pixelSize: 12
                                text: card.page.unlinkTip
                            }
                        }
                    }
                }
            }
        }
    }
}
