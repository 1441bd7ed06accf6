import QtQuick
import QtQuick.Shapes

// A line icon drawn from a path in a 24-unit box, so it looks the same on
// every system whatever fonts it has.
Item {
    id: glyph
    property string name
    property color color: "white"
    property real size: 20
    property real lineWidth: 2

    readonly property var paths: ({
        "power": "M12 3 V11 M7.05 6.05 A8 8 0 1 0 16.95 6.05",
        "tune": "M4 7 H13 M17 7 H20 M15 5 V9 M4 12 H7 M11 12 H20 M9 10 V14 M4 17 H15 M19 17 H20 M17 15 V19",
        "check": "M5 12.5 L10 17.5 L19 7.5",
        "cross": "M6.5 6.5 L17.5 17.5 M17.5 6.5 L6.5 17.5",
        "chevron": "M9.5 6 L15.5 12 L9.5 18",
        "sync": "M19.5 12 A7.5 7.5 0 0 1 6.7 17.3 M4.5 12 A7.5 7.5 0 0 1 17.3 6.7 M17.3 3 V6.7 H13.6 M6.7 21 V17.3 H10.4",
        "sparkle": "M12 3 L13.8 10.2 L21 12 L13.8 13.8 L12 21 L10.2 13.8 L3 12 L10.2 10.2 Z",
        "shield": "M12 3 L19 6 V11 C19 15.5 16 19 12 21 C8 19 5 15.5 5 11 V6 Z M9 12 L11.2 14.2 L15.5 9.8",
        "megaphone": "M4 10 V14 H7 L15 18 V6 L7 10 Z M18.5 9.5 A3.5 3.5 0 0 1 18.5 14.5",
        "alert": "M12 3 A9 9 0 1 0 12.001 3 Z M12 7.5 V13 M12 16.5 V16.6",
        "globe": "M12 3 A9 9 0 1 0 12.001 3 Z M3 12 H21 M12 3 C8.5 7 8.5 17 12 21 C15.5 17 15.5 7 12 3",
        "lock": "M7.5 11 V8 A4.5 4.5 0 0 1 16.5 8 V11 M5.5 11 H18.5 V20.5 H5.5 Z M12 14.5 V17",
        "grid": "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H20 V20 H14 Z",
        "help": "M12 3 A9 9 0 1 0 12.001 3 Z M9.5 9.5 A2.5 2.5 0 1 1 12 12 V13.5 M12 16.8 V16.9",
        "mail": "M4 6 H20 V18 H4 Z M4 6.5 L12 13 L20 6.5",
        "gift": "M5 11 H19 V20 H5 Z M3.5 7.5 H20.5 V11 H3.5 Z M12 7.5 V20 M12 7.5 C10.5 3.5 6.5 4 8.5 7.5 M12 7.5 C13.5 3.5 17.5 4 15.5 7.5",
        "person": "M8 7.5 A4 4 0 1 0 16 7.5 A4 4 0 1 0 8 7.5 Z M4.5 20.5 C4.5 16.5 7.5 14.5 12 14.5 C16.5 14.5 19.5 16.5 19.5 20.5",
        "people": "M5.5 7.5 A3.5 3.5 0 1 0 12.5 7.5 A3.5 3.5 0 1 0 5.5 7.5 Z M3 20 C3 16 5.5 14 9 14 C12.5 14 15 16 15 20 M15.5 4.5 A3 3 0 0 1 15.5 10.5 M17 14.3 C19.5 15 21 16.8 21 20",
        "chart": "M4 20 H20 M7 20 V13 M12 20 V8 M17 20 V4",
        "offline": "M3.5 9.5 A12 12 0 0 1 20.5 9.5 M6.5 13 A7.5 7.5 0 0 1 17.5 13 M9.5 16.5 A3.5 3.5 0 0 1 14.5 16.5 M12 20 V20.1 M4 3.5 L20 19.5",
        "chat": "M6 4.5 H18 A2 2 0 0 1 20 6.5 V14.5 A2 2 0 0 1 18 16.5 H11 L7 20 V16.5 H6 A2 2 0 0 1 4 14.5 V6.5 A2 2 0 0 1 6 4.5 Z M8.5 10.5 V10.6 M12 10.5 V10.6 M15.5 10.5 V10.6",
        "image": "M5 4.5 H19 A1.5 1.5 0 0 1 20.5 6 V18 A1.5 1.5 0 0 1 19 19.5 H5 A1.5 1.5 0 0 1 3.5 18 V6 A1.5 1.5 0 0 1 5 4.5 Z M3.5 16 L8.5 11 L13 15.5 L15.5 13 L20.5 18 M14 9 A1.5 1.5 0 1 0 17 9 A1.5 1.5 0 1 0 14 9 Z",
        "send": "M12 19 V5.5 M6 11.5 L12 5.5 L18 11.5",
        "download": "M12 4 V15 M7 10.5 L12 15.5 L17 10.5 M5 19.5 H19",
        "copy": "M9 8 H18.5 A1.5 1.5 0 0 1 20 9.5 V19 A1.5 1.5 0 0 1 18.5 20.5 H9 A1.5 1.5 0 0 1 7.5 19 V9.5 A1.5 1.5 0 0 1 9 8 Z M4.5 15.5 V5 A1.5 1.5 0 0 1 6 3.5 H15.5",
        "unlink": "M10 14 L7.5 16.5 A3 3 0 0 1 3.5 12.5 L6 10 M14 10 L16.5 7.5 A3 3 0 0 1 20.5 11.5 L18 14 M4 4 L20 20",
        "more": "M12 5.5 V5.6 M12 12 V12.1 M12 18.5 V18.6",
        "devices": "M4 5.5 H17 V15 H4 Z M2.5 18.5 H14 M18.5 9 H21.5 V19 H18.5 Z",
        "search": "M4.5 10.5 A6 6 0 1 0 16.5 10.5 A6 6 0 1 0 4.5 10.5 Z M15 15 L20 20",
        "info": "M12 3 A9 9 0 1 0 12.001 3 Z M12 10.5 V16.5 M12 7.3 V7.4",
        "program": "M4.5 5 H19.5 V19 H4.5 Z M4.5 9 H19.5 M7 7 V7.1 M9.5 7 V7.1",
        "blocked": "M12 3 A9 9 0 1 0 12.001 3 Z M5.6 5.6 L18.4 18.4",
        "receipt": "M6 3 H18 V21 L15.5 19.5 L13 21 L10.5 19.5 L8 21 L6 19.5 Z M9 8 H15 M9 12 H15 M9 16 H12.5",
        "clock": "M12 3 A9 9 0 1 0 12.001 3 Z M12 7 V12 L15.5 14.5"
    })
    readonly property bool filled: name === "sparkle"

    implicitWidth: size
    implicitHeight: size

    Shape {
        width: 24
        height: 24
        scale: glyph.size / 24
        transformOrigin: Item.TopLeft
        ShapePath {
            strokeColor: glyph.color
            strokeWidth: glyph.lineWidth
            fillColor: glyph.filled ? glyph.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: glyph.paths[glyph.name] || "" }
        }
    }
}
