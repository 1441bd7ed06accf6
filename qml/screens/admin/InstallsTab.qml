import QtQuick
import Corvane

// "Установки": who has the application, on what, and how many new a day.
Item {
    id: tab
    readonly property InstallsViewModel model: InstallsViewModel {}

    PanelSpinner {
        anchors.centerIn: parent
        visible: tab.model.body === "loading"
    }
    BodyText {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        visible: tab.model.body === "error"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: tab.model.error
        color: CvTheme.error
    }

    PanelPage {
        anchors.fill: parent
        visible: tab.model.body === "figures"
        refreshing: tab.model.refreshing
        onRefreshRequested: tab.model.load()

        Row {
            spacing: 8
            Repeater {
                model: tab.model.periods
                Rectangle {
                    required property var modelData
                    objectName: "installsPeriod-" + modelData.days
                    width: periodText.implicitWidth + 24
                    height: 32
                    radius: 16
                    color: modelData.current ? CvTheme.markedFill : "transparent"
                    border.width: 1
                    border.color: modelData.current ? CvTheme.markedBorder : CvTheme.line
                    BodyText {
                        id: periodText
                        anchors.centerIn: parent
                        text: modelData.text
                        color: modelData.current ? CvTheme.text : CvTheme.textSecondary
                        font.pixelSize: 13
                        font.bold: modelData.current
                    }
                    Pressable {
                        name: modelData.text
                        role: Accessible.RadioButton
                        checkable: true
                        checked: modelData.current
                        ringRadius: 16
                        onActivated: tab.model.choosePeriod(modelData.days)
                    }
                }
            }
        }
        Grid {
            width: parent.width
            columns: 2
            spacing: 10
            Repeater {
                model: tab.model.stats
                StatCard {
                    required property var modelData
                    width: (parent.width - parent.spacing) / 2
                    label: modelData.label
                    value: modelData.value
                    tint: CvTheme[modelData.colorRole]
                }
            }
        }
        Repeater {
            model: tab.model.barLists
            Bars {
                required property var modelData
                title: modelData.title
                lines: modelData.lines
            }
        }
        Kicker {
            label: tab.model.chartHeading
        }
        GlassCard {
            width: parent.width
            padding: 14
            Row {
                id: installsBars
                width: parent.width
                height: 90
                readonly property real slot: tab.model.chartBars.length > 0 ? width / tab.model.chartBars.length : 0
                Repeater {
                    model: tab.model.chartBars
                    Item {
                        required property var modelData
                        width: installsBars.slot
                        height: 90
                        Rectangle {
                            anchors.bottom: parent.bottom
                            x: 1.5
                            width: Math.max(parent.width - 3, 1)
                            height: modelData.height
                            radius: Math.min(3, width / 2)
                            gradient: Gradient {
                                GradientStop { position: 0; color: CvTheme.violet }
                                GradientStop { position: 1; color: CvTheme.accent }
                            }
                        }
                        MouseArea {
                            id: hover
                            anchors.fill: parent
                            hoverEnabled: true
                        }
                        Rectangle {
                            visible: hover.containsMouse
                            z: 2
                            y: -height - 4
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: tip.implicitWidth + 12
                            height: tip.implicitHeight + 6
                            radius: 6
                            color: CvTheme.cardTop
                            border.width: 1
                            border.color: CvTheme.line
                            BodyText {
                                id: tip
                                anchors.centerIn: parent
                                text: modelData.tooltip
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
        BodyText {
            width: parent.width
            text: tab.model.footnote
            color: CvTheme.textTertiary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
}
