import QtQuick
import Corvane

// "Обновить" in the sheet's header: refreshes the subscription and shows
// how it went for a moment.
Item {
    id: button
    readonly property RefreshSubButtonModel model: RefreshSubButtonModel {}

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 34

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            Spinner {
                anchors.fill: parent
                visible: button.model.icon === "spinner"
                strokeWidth: 2
                color: button.model.color
            }
            LineIcon {
                id: glyph
                visible: button.model.icon !== "spinner"
                name: button.model.icon
                size: 18
                color: button.model.color
                // Each new icon fades and grows in.
                onNameChanged: swap.restart()
                ParallelAnimation {
                    id: swap
                    NumberAnimation { target: glyph; property: "opacity"; from: 0; to: 1; duration: 260 }
                    NumberAnimation { target: glyph; property: "scale"; from: 0.6; to: 1; duration: 260; easing.type: Easing.OutBack }
                }
            }
        }
        BodyText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: button.model.label
            color: button.model.color
            font.pixelSize: 13
            font.weight: Font.DemiBold
            onTextChanged: fade.restart()
            NumberAnimation { id: fade; target: label; property: "opacity"; from: 0; to: 1; duration: 200 }
        }
    }

    Pressable {
        name: button.model.label
        enabled: button.model.enabled
        onActivated: button.model.press()
    }
}
