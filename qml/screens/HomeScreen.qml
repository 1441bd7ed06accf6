import QtQuick
import Corvane
import QtQuick.Controls.Material
import QtQuick.Layouts

// Signed in: what the application state knows about the account and the
// connection. The connect ring and the server sheet arrive with the home
// screen proper.
Item {
    readonly property var account: AppState.account

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10

        Label {
            text: account.email !== undefined && account.email !== "" ? account.email : "Аккаунт"
            font.pixelSize: 22
            font.bold: true
        }
        Label {
            visible: account.status !== undefined
            text: account.active ? "Подписка активна" : "Подписка не активна"
            color: account.active ? "#2FD483" : "#FF6B6B"
        }
        Label {
            visible: account.expire !== undefined && account.expire !== null
            text: visible ? "До " + Qt.formatDateTime(account.expire, "dd.MM.yyyy") : ""
            opacity: 0.7
        }
        Label {
            visible: account.devicesLimit !== undefined
            text: "Устройства: " + account.devicesUsed + " из " + account.devicesLimit
            opacity: 0.7
        }
        Label {
            visible: account.status === undefined
            text: "Загружаем аккаунт…"
            opacity: 0.7
        }
        Label {
            visible: AppState.lastError !== ""
            text: AppState.lastError
            color: "#FF6B6B"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            visible: AppState.announcement.title !== undefined
            text: visible ? AppState.announcement.title + "\n" + AppState.announcement.body : ""
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            text: "Маршрут: " + AppState.routeMode
            opacity: 0.5
            font.pixelSize: 12
        }
        Button {
            text: "Выйти"
            onClicked: AppState.requestLogout()
        }
    }
}
