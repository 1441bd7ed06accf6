import QtQuick

// Text in the application's colours.
Text {
    color: "#E8EDF7"
    font.pixelSize: 14
}
