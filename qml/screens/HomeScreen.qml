import QtQuick
import Corvane

// Signed in: what the application state knows about the account and the
// connection. The connect ring and the server sheet arrive with the home
// screen proper.
Item {
    readonly property var account: AppState.account

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10

        BodyText {
            text: account.email !== undefined && account.email !== "" ? account.email : "Аккаунт"
            font.pixelSize: 22
            font.bold: true
        }
        BodyText {
            visible: account.status !== undefined
            text: account.active ? "Подписка активна" : "Подписка не активна"
            color: account.active ? "#2FD483" : "#FF6B6B"
        }
        BodyText {
            visible: account.expire !== undefined && account.expire !== null
            text: visible ? "До " + Qt.formatDateTime(account.expire, "dd.MM.yyyy") : ""
            opacity: 0.7
        }
        BodyText {
            visible: account.devicesLimit !== undefined
            text: "Устройства: " + account.devicesUsed + " из " + account.devicesLimit
            opacity: 0.7
        }
        BodyText {
            visible: account.status === undefined
            text: "Загружаем аккаунт…"
            opacity: 0.7
        }
        BodyText {
            visible: AppState.lastError !== ""
            text: AppState.lastError
            color: "#FF6B6B"
            wrapMode: Text.Wrap
            width: parent.width
        }
        BodyText {
            visible: AppState.announcement.title !== undefined
            text: visible ? AppState.announcement.title + "\n" + AppState.announcement.body : ""
            wrapMode: Text.Wrap
            width: parent.width
        }
        BodyText {
            text: "Маршрут: " + AppState.routeMode
            opacity: 0.5
            font.pixelSize: 12
        }
        Rectangle {
            width: signOut.implicitWidth + 32
            height: 36
            radius: 8
            color: signOutArea.containsMouse ? "#1E2A4A" : "#131C33"
            BodyText {
                id: signOut
                anchors.centerIn: parent
                text: "Выйти"
            }
            MouseArea {
                id: signOutArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: AppState.requestLogout()
            }
        }
    }
}
