import QtQuick
import Corvane

// "Согласия": the register, searched by e-mail. Each search brings a fresh
// list, its search field empty again, while the submitted filter holds.
Item {
    id: tab
    readonly property ConsentsViewModel model: ConsentsViewModel {}

    Loader {
        anchors.fill: parent
        // A new generation rebuilds the whole list, header included.
        property int generation: tab.model.generation
        onGenerationChanged: { active = false; active = true }
        sourceComponent: LoadListView {
            list: tab.model.list
            header: CvTextField {
                objectName: "consentSearch"
                label: tab.model.searchHint
                leadingIcon: "⌕"
                onAccepted: tab.model.search(text)
            }
            delegate: ConsentTile {
                width: ListView.view.width
            }
        }
    }
}
