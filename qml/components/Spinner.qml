import QtQuick

// A busy indicator: twelve spokes around a circle, the lit one going round while `running`
// and visible.
//
// It turns in steps, one spoke at a time (about 13 steps a second), instead of a continuous
// animation: every step redraws the window, and a renderer without partial updates (GL on a
// software rasteriser) repaints all of it each time, so 60 steps a second cost several cores
// for as long as the spinner is shown. Nothing ticks while it is hidden or not running.
Item {
    id: root
    property bool running: true
    property color color: Theme.accent
    property int lineWidth: 5

    // One turn: twelve steps in 900 ms.
    readonly property int steps: 12
    readonly property int turnMs: 900

    implicitWidth: 56
    implicitHeight: 56
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("Loading")

    Canvas {
        id: spokes
        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2
            const inner = r * 0.45
            const outer = r - root.lineWidth / 2
            ctx.lineWidth = root.lineWidth
            ctx.lineCap = "round"
            // Spoke 0 points up and is the brightest; the others fade behind it.
            for (let i = 0; i < root.steps; ++i) {
                const a = -Math.PI / 2 - i * 2 * Math.PI / root.steps
                ctx.globalAlpha = Math.max(0.15, 1 - i / root.steps)
                ctx.strokeStyle = root.color
                ctx.beginPath()
                ctx.moveTo(width / 2 + Math.cos(a) * inner, height / 2 + Math.sin(a) * inner)
                ctx.lineTo(width / 2 + Math.cos(a) * outer, height / 2 + Math.sin(a) * outer)
                ctx.stroke()
            }
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: root
            function onColorChanged() { spokes.requestPaint() }
            function onLineWidthChanged() { spokes.requestPaint() }
        }
    }

    Timer {
        objectName: "spinnerStep"
        interval: root.turnMs / root.steps
        repeat: true
        running: root.running && root.visible
        onTriggered: spokes.rotation = (spokes.rotation + 360 / root.steps) % 360
    }
}
