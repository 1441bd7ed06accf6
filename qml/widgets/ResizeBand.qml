import QtQuick
import Corvane

// Six pixels along every window edge through which the system resizes the
// window; corners take both edges.
Item {
    id: band
    readonly property int thickness: 6

    component Edge: MouseArea {
        property int edges
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        onPressed: WindowManager.startResize(edges)
    }

    Edge {
        edges: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; topMargin: band.thickness; bottomMargin: band.thickness }
        width: band.thickness
    }
    Edge {
        edges: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: band.thickness; bottomMargin: band.thickness }
        width: band.thickness
    }
    Edge {
        edges: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: band.thickness; rightMargin: band.thickness }
        height: band.thickness
    }
    Edge {
        edges: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: band.thickness; rightMargin: band.thickness }
        height: band.thickness
    }
    Edge {
        edges: Qt.TopEdge | Qt.LeftEdge
        cursorShape: Qt.SizeFDiagCursor
        anchors { left: parent.left; top: parent.top }
        width: band.thickness; height: band.thickness
    }
    Edge {
        edges: Qt.BottomEdge | Qt.RightEdge
        cursorShape: Qt.SizeFDiagCursor
        anchors { right: parent.right; bottom: parent.bottom }
        width: band.thickness; height: band.thickness
    }
    Edge {
        edges: Qt.TopEdge | Qt.RightEdge
        cursorShape: Qt.SizeBDiagCursor
        anchors { right: parent.right; top: parent.top }
        width: band.thickness; height: band.thickness
    }
    Edge {
        edges: Qt.BottomEdge | Qt.LeftEdge
        cursorShape: Qt.SizeBDiagCursor
        anchors { left: parent.left; bottom: parent.bottom }
        width: band.thickness; height: band.thickness
    }
}
