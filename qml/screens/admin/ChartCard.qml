import QtQuick
import Corvane

// Registrations or revenue per day over 7, 30 or 90 days.
GlassCard {
    id: card
    width: parent ? parent.width : implicitWidth
    readonly property ChartViewModel model: ChartViewModel {}
    readonly property color tint: CvTheme[model.colorRole]

    Column {
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: 34
            Rectangle {
                id: segments
                height: 34
                width: segmentRow.implicitWidth + 8
                radius: 12
                color: CvTheme.inputFill
                border.width: 1
                border.color: CvTheme.line
                Row {
                    id: segmentRow
                    anchors.centerIn: parent
                    Repeater {
                        model: [false, true]
                        Rectangle {
                            required property bool modelData
                            readonly property bool chosen: card.model.revenue === modelData
                            objectName: modelData ? "revenueSegment" : "signupsSegment"
                            width: segmentText.implicitWidth + 22
                            height: 26
                            radius: 9
                            color: chosen ? CvTheme.withOpacity(card.tint, 0.18) : "transparent"
                            BodyText {
                                id: segmentText
                                anchors.centerIn: parent
                                text: modelData ? card.model.revenueText : card.model.signupsText
                                color: parent.chosen ? CvTheme.text : CvTheme.textSecondary
                                font.pixelSize: 13
                                font.bold: parent.chosen
                            }
                            Pressable {
                                name: segmentText.text
                                role: Accessible.RadioButton
                                checkable: true
                                checked: parent.chosen
                                ringRadius: 9
                                onActivated: card.model.revenue = modelData
                            }
                        }
                    }
                }
            }
            TextButton {
                id: periodButton
                objectName: "periodButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                label: card.model.periodText
                onClicked: periodMenu.visible = !periodMenu.visible
            }
        }

        Heading {
            size: 22
            text: card.model.headline
            color: card.tint
        }
        BodyText {
            text: card.model.caption
            color: CvTheme.textSecondary
            font.pixelSize: 12
        }

        Item {
            id: barsArea
            width: parent.width
            height: 90
            PanelSpinner {
                anchors.centerIn: parent
                room: 0
                visible: card.model.loading
            }
            Row {
                id: barRow
                anchors.bottom: parent.bottom
                visible: !card.model.loading
                readonly property real slot: card.model.bars.length > 0 ? width / card.model.bars.length : 0
                width: parent.width
                Repeater {
                    model: card.model.bars
                    Item {
                        required property var modelData
                        width: barRow.slot
                        height: 90
                        Rectangle {
                            anchors.bottom: parent.bottom
                            x: 0.8
                            width: Math.max(parent.width - 1.6, 1)
                            height: modelData.height
                            radius: Math.min(2, width / 2)
                            color: modelData.dim ? CvTheme.line : CvTheme.withOpacity(card.tint, 0.85)
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onContainsMouseChanged: tooltip.show(containsMouse ? parent : null, modelData.tooltip)
                        }
                    }
                }
            }
            Rectangle {
                id: tooltip
                property Item over: null
                function show(item, text) {
                    over = item
                    tooltipText.text = text
                }
                visible: over !== null
                z: 2
                width: tooltipText.implicitWidth + 12
                height: tooltipText.implicitHeight + 6
                radius: 6
                color: CvTheme.cardTop
                border.width: 1
                border.color: CvTheme.line
                x: over ? Math.max(0, Math.min(barsArea.width - width, over.x + over.width / 2 - width / 2)) : 0
                y: -height - 4
                BodyText {
                    id: tooltipText
                    anchors.centerIn: parent
                    font.pixelSize: 12
                }
            }
        }
    }

    // The period menu, over the card's top right corner.
    Rectangle {
        id: periodMenu
        objectName: "periodMenu"
        visible: false
        z: 3
        anchors.right: parent.right
        y: 40
        width: 140
        height: menuColumn.implicitHeight + 8
        radius: 12
        color: CvTheme.cardTop
        border.width: 1
        border.color: CvTheme.lineStrong
        Column {
            id: menuColumn
            anchors.centerIn: parent
            width: parent.width - 8
            Repeater {
                model: card.model.periods
                Rectangle {
                    required property var modelData
                    objectName: "period-" + modelData.days
                    width: menuColumn.width
                    height: 34
                    radius: 8
                    color: modelData.current ? CvTheme.markedFill : "transparent"
                    BodyText {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 12
                        text: modelData.text
                        font.bold: modelData.current
                    }
                    BodyText {
                        visible: modelData.current
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        text: "✓"
                        color: CvTheme.accent
                    }
                    Pressable {
                        name: modelData.text
                        role: Accessible.MenuItem
                        onActivated: {
                            periodMenu.visible = false
                            card.model.choosePeriod(modelData.days)
                        }
                    }
                }
            }
        }
    }
}
