import QtQuick
import Corvane

// "Пользователи": accounts found by e-mail. A tile opens the account's
// action sheet; the limit and delete dialogs and the detail sheet come up
// over it.
Item {
    id: tab
    readonly property UsersViewModel model: UsersViewModel {
        onNotice: text => TransientMessages.show(text)
    }
    readonly property QtObject sheetModel: model.sheet
    // The dialog over the sheet: "limit", "delete" or none.
    property string dialog: ""
    onSheetModelChanged: dialog = ""

    function chipChosen(action) {
        if (action === "detail")
            sheetModel.openDetail()
        else if (action === "limit" || action === "delete")
            dialog = action
        else
            sheetModel.act(action)
    }

    LoadListView {
        anchors.fill: parent
        list: tab.model.list
        header: CvTextField {
            objectName: "userSearch"
            label: tab.model.searchHint
            textLeft: 48
            onTextChanged: tab.model.search(text)
            LineIcon {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: CvTheme.textSecondary
                size: 20
            }
        }
        delegate: UserTile {
            width: ListView.view.width
            onTapped: tab.model.openUser(index)
        }
    }

    UserSheet {
        objectName: "userSheet"
        anchors.fill: parent
        model: tab.sheetModel
        onChipChosen: action => tab.chipChosen(action)
        onDismissed: tab.model.closeUser()
    }

    UserDetailSheet {
        anchors.fill: parent
        model: tab.sheetModel ? tab.sheetModel.detail : null
        onDismissed: tab.sheetModel.closeDetail()
    }

    Loader {
        anchors.fill: parent
        z: 20
        active: tab.dialog === "limit" && tab.sheetModel !== null
        sourceComponent: DeviceLimitDialog {
            model: tab.sheetModel
            onFinished: tab.dialog = ""
        }
    }

    Loader {
        anchors.fill: parent
        z: 20
        active: tab.dialog === "delete" && tab.sheetModel !== null
        sourceComponent: ConfirmDialog {
            title: "Удалить пользователя?"
            text: tab.sheetModel.deleteText
            confirmLabel: "Удалить"
            onAnswered: yes => {
                tab.dialog = ""
                if (yes)
                    tab.sheetModel.remove()
            }
        }
    }
}
