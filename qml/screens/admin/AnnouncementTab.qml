import QtQuick
import Corvane

// "Уведомления": the banner shown now, and a form for a new one.
PanelPage {
    id: tab
    readonly property AnnouncementViewModel model: AnnouncementViewModel {
        onNotice: text => TransientMessages.show(text)
    }

    GlassCard {
        objectName: "currentAnnouncement"
        visible: tab.model.hasCurrent
        width: parent.width
        borderColor: CvTheme.withOpacity(CvTheme.accent, 0.45)
        Item {
            width: parent.width
            height: Math.max(currentTexts.implicitHeight, withdrawButton.implicitHeight)
            Column {
                id: currentTexts
                anchors.left: parent.left
                anchors.right: withdrawButton.left
                anchors.rightMargin: 12
                spacing: 4
                BodyText {
                    text: "Сейчас показывается"
                    color: CvTheme.textSecondary
                    font.pixelSize: 12
                }
                BodyText {
                    width: parent.width
                    text: tab.model.currentTitle
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                BodyText {
                    width: parent.width
                    text: tab.model.currentBody
                    color: CvTheme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            TextButton {
                id: withdrawButton
                objectName: "withdrawButton"
                anchors.right: parent.right
                label: "Снять"
                color: CvTheme.error
                onClicked: tab.model.withdraw()
            }
        }
    }

    GlassCard {
        width: parent.width
        Column {
            width: parent.width
            spacing: 12
            BodyText {
                text: "Новое уведомление"
                font.bold: true
                font.pixelSize: 16
            }
            BodyText {
                width: parent.width
                text: "Появится баннером на главном экране у всех пользователей."
                color: CvTheme.textSecondary
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            CvTextField {
                objectName: "announcementTitle"
                width: parent.width
                label: "Заголовок"
                maximumLength: 120
                text: tab.model.title
                onTextChanged: tab.model.title = text
            }
            Counter { count: tab.model.title.length; limit: 120 }
            MultiLineField {
                objectName: "announcementBody"
                width: parent.width
                hint: "Текст уведомления"
                minLines: 2
                maxLines: 4
                text: tab.model.body
                onTextChanged: tab.model.body = text
            }
            Counter { count: tab.model.body.length; limit: 2000 }
            Item {
                width: parent.width
                height: Math.max(pushTexts.implicitHeight, pushSwitch.implicitHeight)
                Column {
                    id: pushTexts
                    anchors.left: parent.left
                    anchors.right: pushSwitch.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    BodyText {
                        text: "Отправить пуш"
                        font.bold: true
                    }
                    BodyText {
                        width: parent.width
                        text: "Придёт на телефоны, даже если приложение закрыто"
                        color: CvTheme.textSecondary
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
                ToggleSwitch {
                    id: pushSwitch
                    objectName: "pushSwitch"
                    name: "Отправить пуш"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    on: tab.model.push
                    onToggled: tab.model.push = !tab.model.push
                }
            }
            GradientButton {
                objectName: "publishButton"
                width: parent.width
                label: tab.model.publishText
                action: tab.model.busy ? null : () => tab.model.publish()
            }
        }
    }

    component Counter: BodyText {
        property int count
        property int limit
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: count + " / " + limit
        color: CvTheme.textTertiary
        font.pixelSize: 11
    }
}
