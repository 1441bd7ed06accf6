import QtQuick
import Corvane

// The thin line between two tiles of a card.
Rectangle {
    width: parent ? parent.width - 28 : 0
    x: 14
    height: 1
    color: CvTheme.withOpacity(CvTheme.line, 0.9)
}
