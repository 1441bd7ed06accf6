import QtQuick
import QtQuick.Shapes
import Corvane

// The main button: START/STOP in a 230-px area. The model decides the
// press rules and the looks; this item only draws them. The two-second
// animation runs only while it moves and the window is seen.
Item {
    id: ring
    readonly property ConnectRingGesture model: ConnectRingGesture {
        windowVisibility: ring.Window.visibility
    }
    readonly property color tint: model.statusColor
    readonly property real buttonSize: 178
    readonly property real phase: model.phase
    // The connection's state in words, told to screen readers with the ring.
    property string statusText

    implicitWidth: 230
    implicitHeight: 230

    Repeater {
        model: 2
        Rectangle {
            required property int index
            readonly property real diameter: ring.model.pulseDiameter(ring.phase, index)
            visible: ring.model.animation === "pulse"
            anchors.centerIn: parent
            width: diameter
            height: diameter
            radius: diameter / 2
            color: "transparent"
            border.width: 2
            border.color: ring.tint
            opacity: ring.model.pulseOpacity(ring.phase, index)
        }
    }

    // While connecting the outer band turns with a sweep of the status colour.
    Shape {
        id: band
        visible: ring.model.animation === "sweep"
        anchors.centerIn: parent
        width: ring.buttonSize
        height: ring.buttonSize
        rotation: visible ? 360 * ring.phase : 0
        readonly property real outer: width / 2
        readonly property real inner: width / 2 - 5
        ShapePath {
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            fillGradient: ConicalGradient {
                centerX: band.outer
                centerY: band.outer
                angle: 0
                GradientStop { position: 0; color: ring.tint }
                GradientStop { position: 0.55; color: CvTheme.withOpacity(ring.tint, 0.05) }
                GradientStop { position: 1; color: CvTheme.withOpacity(ring.tint, 0.05) }
            }
            PathAngleArc { centerX: band.outer; centerY: band.outer; radiusX: band.outer; radiusY: band.outer; startAngle: 0; sweepAngle: 360 }
            PathAngleArc { centerX: band.outer; centerY: band.outer; radiusX: band.inner; radiusY: band.inner; startAngle: 0; sweepAngle: 360 }
        }
    }

    // At rest the band and the button are one picture.
    RingFace {
        anchors.centerIn: parent
        bandSize: ring.buttonSize
        bandShown: !band.visible
        bandStart: ring.tint
        bandEnd: CvTheme.withOpacity(CvTheme.violet, 0.55)
        faceSize: ring.buttonSize - 24
        pressScale: ring.model.pressedLook ? 0.93 : 1
        Behavior on pressScale { NumberAnimation { duration: 110; easing.type: Easing.OutCubic } }
        pressOffset: ring.model.pressedLook ? 3 : 0
        shadowShown: !ring.model.pressedLook
        faceTop: CvTheme.ringFaceTop
        faceBottom: CvTheme.cardBottom
        lineColor: CvTheme.lineStrong
        iconColor: ring.model.stopLit ? ring.tint : CvTheme.text
        startColor: ring.model.stopLit ? CvTheme.textTertiary : CvTheme.text
        stopColor: ring.model.stopLit ? ring.tint : CvTheme.textTertiary
        fontFamily: CvTheme.headingFont
    }

    Pressable {
        id: pressArea
        objectName: "ringPressArea"
        anchors.fill: undefined
        anchors.centerIn: parent
        width: ring.buttonSize
        height: ring.buttonSize
        // The ring decides itself when a drag cancels the press.
        preventStealing: true
        clickActivates: false
        onPressed: mouse => {
            ring.model.press(mouse.x, mouse.y)
            TapSoundPlayer.play()
        }
        onPositionChanged: mouse => ring.model.move(mouse.x, mouse.y)
        onReleased: ring.model.release()
        onCanceled: ring.model.cancel()

        name: ring.model.actionName
        ringRadius: width / 2
        Accessible.description: ring.statusText
        onActivated: ring.model.activate()
    }
}
