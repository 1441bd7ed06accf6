import QtQuick
import Corvane

// The desk's status filter: one chip per status, wrapping onto as many
// lines as the width needs, the current one lit.
Flow {
    id: chips
    // { key, label, current } in order.
    property var filters: []
    signal chosen(string key)

    spacing: 8

    Repeater {
        model: chips.filters
        SubjectChip {
            required property var modelData
            objectName: "deskFilter-" + modelData.key
            label: modelData.label
            chosen: modelData.current
            onTapped: chips.chosen(modelData.key)
        }
    }
}
