import QtQuick
import Corvane

// What the detail sheet shows of an account: the name and its line, then
// devices, payments and consents, each with its own text when there are none.
Flickable {
    id: body
    required property QtObject model
    signal unlinkAsked(string name, var deviceId)

    objectName: "userDetailBody"
    contentHeight: column.implicitHeight + 24
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    component SectionTitle: BodyText {
        width: parent.width
        topPadding: 10
        color: CvTheme.textSecondary
        font.pixelSize: 13
        font.bold: true
    }
    component NoneText: BodyText {
        width: parent.width
        color: CvTheme.textSecondary
        font.pixelSize: 13
    }
    component Line: Item {
        id: line
        property string icon
        property color iconColor: CvTheme.textSecondary
        property string title
        property string subtitle
        default property alias trailing: trailingBox.data
        width: parent.width
        height: Math.max(texts.implicitHeight, 36)
        LineIcon {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            name: line.icon
            color: line.iconColor
            size: 20
        }
        Column {
            id: texts
            anchors.left: mark.right
            anchors.leftMargin: 12
            anchors.right: trailingBox.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            BodyText {
                width: parent.width
                text: line.title
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                text: line.subtitle
                color: CvTheme.textSecondary
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        Item {
            id: trailingBox
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Column {
        id: column
        x: 20
        width: body.width - 40
        spacing: 8

        Heading {
            objectName: "userDetailTitle"
            width: parent.width
            size: 17
            text: body.model.title
            elide: Text.ElideRight
        }
        BodyText {
            objectName: "userDetailSubtitle"
            width: parent.width
            text: body.model.subtitle
            color: CvTheme.textSecondary
            font.pixelSize: 13
        }

        SectionTitle { text: "Устройства" }
        NoneText {
            visible: body.model.devices.length === 0
            text: body.model.devicesEmptyText
        }
        Repeater {
            model: body.model.devices
            Line {
                required property var modelData
                objectName: "device-" + modelData.name
                icon: "devices"
                title: modelData.name
                subtitle: modelData.seen
                Rectangle {
                    objectName: "unlink"
                    visible: modelData.canUnlink
                    width: 34
                    height: 34
                    radius: 10
                    color: unlinkArea.containsMouse ? CvTheme.withOpacity(CvTheme.violet, 0.15) : "transparent"
                    LineIcon {
                        anchors.centerIn: parent
                        name: "unlink"
                        color: CvTheme.violet
                        size: 18
                    }
                    MouseArea {
                        id: unlinkArea
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.NoButton
                    }
                    Pressable {
                        name: "Отвязать " + modelData.name
                        onActivated: body.unlinkAsked(modelData.name, modelData.deviceId)
                    }
                    HoverTip {
                        shown: unlinkArea.containsMouse
                        text: "Отвязать"
                    }
                }
            }
        }

        SectionTitle { text: "Оплаты" }
        NoneText {
            visible: body.model.payments.length === 0
            text: body.model.paymentsEmptyText
        }
        Repeater {
            model: body.model.payments
            Line {
                required property var modelData
                icon: "receipt"
                iconColor: modelData.succeeded ? CvTheme.success : CvTheme.textSecondary
                title: modelData.line
                subtitle: modelData.status
            }
        }

        SectionTitle { text: "Согласия" }
        NoneText {
            visible: consents.count === 0
            text: body.model.consentsEmptyText
        }
        Repeater {
            id: consents
            model: body.model.consents
            ConsentTile {
                width: column.width
            }
        }
    }
}
