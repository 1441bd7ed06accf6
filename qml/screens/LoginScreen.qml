import QtQuick
import Corvane
import QtQuick.Controls.Material
import QtQuick.Layouts

// Signed out. The sign-in form itself arrives with the login screen.
Item {
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Вход в Corvane"
            font.pixelSize: 26
            font.bold: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Вы не вошли в аккаунт"
            opacity: 0.7
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Сервис: " + AppState.apiDomain
            opacity: 0.5
            font.pixelSize: 12
        }
    }
}
