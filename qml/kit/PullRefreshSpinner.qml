import QtQuick
import Corvane

// The spinner above a list that can be pulled down to refresh, placed and
// faded in by the list's gesture.
Spinner {
    required property PullRefreshGesture gesture

    objectName: "refreshIndicator"
    visible: gesture.indicatorShown
    anchors.horizontalCenter: parent.horizontalCenter
    y: gesture.indicatorY
    width: gesture.indicatorSize
    height: gesture.indicatorSize
    color: CvTheme.accent
    opacity: gesture.indicatorOpacity
}
