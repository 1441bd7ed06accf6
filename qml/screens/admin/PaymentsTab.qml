import QtQuick
import Corvane

// "Платежи": recent payments, newest as the service sends them.
LoadListView {
    readonly property PaymentsViewModel model: PaymentsViewModel {}
    list: model.list
    delegate: GlassCard {
        required property string email
        required property string line
        required property string amount
        required property string icon
        required property string colorRole
        width: ListView.view.width
        padding: 14
        Item {
            width: parent.width
            height: Math.max(texts.implicitHeight, 28)
            LineIcon {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                name: icon
                color: CvTheme[colorRole]
                size: 22
            }
            Column {
                id: texts
                anchors.left: mark.right
                anchors.leftMargin: 12
                anchors.right: amountText.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                BodyText {
                    width: parent.width
                    text: email
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                BodyText {
                    width: parent.width
                    text: line
                    color: CvTheme.textSecondary
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            BodyText {
                id: amountText
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: amount
                color: CvTheme[colorRole]
                font.bold: true
            }
        }
    }
}
