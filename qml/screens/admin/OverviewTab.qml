import QtQuick
import Corvane

// "Обзор": the service's figures, the chart and the main server.
PanelPage {
    id: tab
    readonly property OverviewViewModel model: OverviewViewModel {}
    refreshing: model.refreshing
    onRefreshRequested: model.load()

    ErrorCard {
        visible: tab.model.error !== ""
        text: tab.model.error
    }
    PanelSpinner {
        visible: tab.model.loading
    }
    Grid {
        objectName: "metrics"
        visible: tab.model.hasStats
        width: parent.width
        columns: 2
        spacing: 10
        Repeater {
            model: tab.model.metrics
            MetricCard {
                required property var modelData
                width: (parent.width - parent.spacing) / 2
                icon: modelData.icon
                tint: CvTheme[modelData.colorRole]
                value: modelData.value
                label: modelData.label
            }
        }
    }
    // The chart keeps its period and series across refreshes of the figures.
    Loader {
        width: parent.width
        active: tab.model.hasStats
        visible: active
        sourceComponent: ChartCard {}
    }
    GlassCard {
        objectName: "serverCard"
        visible: tab.model.hasStats
        width: parent.width
        Column {
            width: parent.width
            spacing: 12
            BodyText {
                text: tab.model.serverHeading
                font.bold: true
                font.pixelSize: 16
            }
            BodyText {
                visible: !tab.model.hasSystem
                text: tab.model.noSystemText
                color: CvTheme.textSecondary
            }
            Repeater {
                model: tab.model.gauges
                GaugeBar {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    fill: modelData.fill
                    tint: CvTheme[modelData.colorRole]
                }
            }
            Repeater {
                model: tab.model.facts
                FactLine {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                }
            }
        }
    }
}
