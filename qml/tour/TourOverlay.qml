import QtQuick
import Corvane

// The guided tour over the whole window: the dimming layer with the lit hole,
// the pulsing outline and the step card. The model decides the steps, the
// hole and the card's place; this fades, pulses, scrolls and moves.
Item {
    id: overlay
    signal closed

    property real pulse: 0
    readonly property bool showing: tour.active

    visible: opacity > 0
    opacity: showing ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: overlay.showing ? 200 : 250 } }

    // `scope` holds the controls the steps point at.
    function startHomeTour(scope) {
        forceActiveFocus()
        tour.startHomeTour(scope)
    }

    // Runs `action` once the next frame is on the screen.
    function afterNextFrame(action) {
        const window = overlay.Window.window
        if (!window) {
            action()
            return
        }
        const once = function() {
            window.frameSwapped.disconnect(once)
            action()
        }
        window.frameSwapped.connect(once)
        window.update()
    }

    property int scrollsRunning: 0

    function focusStep() {
        if (!tour.focus())
            return
        const plan = tour.scrollPlan()
        if (plan.length === 0) {
            tour.settle()
            return
        }
        scrollsRunning = plan.length
        for (const move of plan)
            scrollMove.createObject(overlay, { target: move.flickable, to: move.contentY }).start()
    }

    Component {
        id: scrollMove
        NumberAnimation {
            property: "contentY"
            duration: 300
            easing.type: Easing.InOutCubic
            onFinished: {
                destroy()
                if (--overlay.scrollsRunning === 0)
                    tour.settle()
            }
        }
    }

    TourModel {
        id: tour
        onStepChanged: overlay.afterNextFrame(overlay.focusStep)
        onClosed: overlay.closed()
    }

    // The layout under a lit hole may change (a resized window); the hole
    // follows once the pages have been laid out anew.
    onWidthChanged: Qt.callLater(tour.refreshHole)
    onHeightChanged: Qt.callLater(tour.refreshHole)

    SequentialAnimation on pulse {
        running: overlay.showing
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1400; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 1400; easing.type: Easing.InOutSine }
    }

    TourHolePainter {
        anchors.fill: parent
        hasHole: tour.hasHole
        hole: tour.hole
        radius: tour.holeRadius
        pulse: overlay.pulse
    }

    // A tap anywhere outside the card goes on.
    MouseArea {
        anchors.fill: parent
        enabled: overlay.showing
        onClicked: tour.next()
        onWheel: (wheel) => { wheel.accepted = true }
    }

    TourCard {
        model: tour
        visible: tour.hasHole
        width: overlay.width - 36
        x: 18
    }

    // The system's back action leaves the tour alone.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape)
            event.accepted = true
    }
}
