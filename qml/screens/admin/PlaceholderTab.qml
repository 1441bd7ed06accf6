import QtQuick

// The place of a tab whose content comes later (users, the support desk).
Item {
    objectName: "placeholderTab"
}
