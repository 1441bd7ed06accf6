import QtQuick
import Corvane

// Signed out. The sign-in form itself arrives with the login screen.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 12

        BodyText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Вход в Corvane"
            font.pixelSize: 26
            font.bold: true
        }
        BodyText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Вы не вошли в аккаунт"
            opacity: 0.7
        }
        BodyText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Сервис: " + AppState.apiDomain
            opacity: 0.5
            font.pixelSize: 12
        }
    }
}
