import QtQuick
import Corvane

// "Заявки": companies' requests for a corporate plan and their status.
LoadListView {
    id: tab
    readonly property LeadsViewModel model: LeadsViewModel {
        onNotice: text => TransientMessages.show(text)
    }
    list: model.list
    delegate: GlassCard {
        required property var leadId
        required property string company
        required property string statusLabel
        required property string statusColorRole
        required property string details
        required property string comment
        required property var chips
        width: ListView.view.width
        padding: 16
        Column {
            width: parent.width
            spacing: 8
            Item {
                width: parent.width
                height: Math.max(companyText.implicitHeight, pill.height)
                BodyText {
                    id: companyText
                    anchors.left: parent.left
                    anchors.right: pill.left
                    anchors.rightMargin: 8
                    text: company
                    font.bold: true
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                Pill {
                    id: pill
                    anchors.right: parent.right
                    text: statusLabel
                    tint: CvTheme[statusColorRole]
                }
            }
            TextEdit {
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                text: details
                color: CvTheme.textSecondary
                selectionColor: CvTheme.accent
                font.family: CvTheme.bodyFont
                font.pixelSize: 13
                textFormat: TextEdit.PlainText
            }
            BodyText {
                visible: comment !== ""
                width: parent.width
                text: comment
                wrapMode: Text.Wrap
                font.italic: true
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: chips
                    Rectangle {
                        required property var modelData
                        readonly property color tint: CvTheme[modelData.colorRole]
                        objectName: "chip-" + modelData.key
                        width: chipText.implicitWidth + 20
                        height: 30
                        radius: 15
                        color: CvTheme.withOpacity(tint, 0.10)
                        border.width: 1
                        border.color: CvTheme.withOpacity(tint, 0.35)
                        BodyText {
                            id: chipText
                            anchors.centerIn: parent
                            text: modelData.text
                            color: parent.tint
                            font.pixelSize: 13
                        }
                        Pressable {
                            name: modelData.text
                            ringRadius: 15
                            onActivated: tab.model.setStatus(leadId, modelData.key)
                        }
                    }
                }
            }
        }
    }
}
