import QtQuick
import Corvane

// The three route modes on one card.
GlassCard {
    id: card
    required property SettingsViewModel model
    signal listRequested

    padding: 8

    Column {
        width: parent.width
        spacing: 6
        Repeater {
            model: card.model.routeOptions
            RouteOptionRow {
                required property var modelData
                objectName: "route-" + modelData.mode
                width: parent.width
                option: modelData
                onChosen: card.model.chooseRouteMode(modelData.mode)
                onListRequested: card.listRequested()
            }
        }
    }
}
