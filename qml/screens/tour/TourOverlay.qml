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

    NextFrame {
        id: nextFrame
    }

    function focusStep() {
        if (tour.focus())
            scrollAlong(tour.scrollPlan(), () => tour.settle())
    }

    // The scrolling under way, so that a new step's scrolling or the end of
    // the tour can stop it: a step left mid-scroll must neither light itself
    // late nor go on moving the page.
    property var scrolls: []

    function stopScrolling() {
        for (const running of scrolls) {
            running.stop()
            running.destroy()
        }
        scrolls = []
    }

    // Scrolls each list of `plan` to its place together, then runs `then`.
    function scrollAlong(plan, then) {
        stopScrolling()
        if (plan.length === 0) {
            then()
            return
        }
        const batch = { left: plan.length, then: then }
        scrolls = plan.map(place => scrollMove.createObject(overlay, { target: place.flickable, to: place.contentY, batch: batch }))
        for (const animation of scrolls)
            animation.start()
    }

    Component {
        id: scrollMove
        NumberAnimation {
            id: move
            property var batch
            property: "contentY"
            duration: 300
            easing.type: Easing.InOutCubic
            onFinished: {
                const batch = move.batch
                overlay.scrolls = overlay.scrolls.filter(running => running !== move)
                move.destroy()
                if (--batch.left === 0)
                    batch.then()
            }
        }
    }

    TourModel {
        id: tour
        onStepChanged: {
            overlay.stopScrolling()
            nextFrame.then(overlay.focusStep)
        }
        onClosed: {
            // Back at once, while the dimming that starts to fade out still
            // hides the page: an animated return would still be moving the
            // page when the user, free again, reaches for it.
            overlay.stopScrolling()
            for (const place of tour.scrollBackPlan())
                place.flickable.contentY = place.contentY
            overlay.closed()
        }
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
        id: card
        objectName: "tourCard"
        model: tour
        visible: tour.hasHole
        width: overlay.width - 36
        x: 18
        // A card that appears stands in its place from its first frame; only
        // one already on the screen glides to a new place.
        onVisibleChanged: {
            card.glides = false
            if (card.visible)
                nextFrame.then(() => { card.glides = card.visible })
        }
    }

    TabFence { active: overlay.showing }

    // The system's back action leaves the tour alone.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape)
            event.accepted = true
    }
}
