import QtQuick
import QtQuick.Shapes
import Quillmark.Table as Table
import Quillmark.Multitable as Multitable

// One mini table: an oval of felt with the player's hole cards, a gold frame while it is the
// table on the table screen, and, while it is the player's turn there, a pulse, a ring that runs
// down the time the server gave and the seconds left.
Item {
    id: root
    objectName: "miniTableTile"

    // The MiniTable presenter: selected, pulse, turnActive, turnFillFrom, turnSecondsLeft,
    // turnMaxSeconds, turnSerial, background, roomName, cards, OnMiniTableButtonTap().
    required property Multitable.MiniTable tile
    // Emitted when a turn starts on this tile (the strip scrolls it into view).
    signal turnStarted()

    width: 100
    height: 70
    Accessible.role: Accessible.Button
    Accessible.name: root.tile.roomName
                     + (root.tile.selected ? ", " + qsTr("in front") : "")
                     + (root.tile.turnActive ? ", " + qsTr("your turn") + ", " + secondsLeft + " " + qsTr("seconds left") : "")
    Accessible.onPressAction: root.tile.OnMiniTableButtonTap()

    // The ring's fill, 0 at the turn's start to 1 when the time is up. It steps four times a
    // second (the seconds left change once a second) rather than animating every frame, and only
    // while the tile is on view.
    property real fill: 0
    property real turnStartedAt: 0
    readonly property int secondsLeft: Math.max(0, Math.ceil(root.tile.turnMaxSeconds * (1 - fill)))

    function restartRing() {
        root.turnStartedAt = Date.now()
        root.stepRing()
        if (root.tile.turnActive)
            root.turnStarted()
    }
    function stepRing() {
        if (!root.tile.turnActive || root.tile.turnMaxSeconds <= 0) {
            root.fill = 0
            return
        }
        const elapsed = (Date.now() - root.turnStartedAt) / 1000
        root.fill = Math.min(1, root.tile.turnFillFrom + elapsed / root.tile.turnMaxSeconds)
    }
    Connections {
        target: root.tile
        function onTurnSerialChanged() { root.restartRing() }
        function onTurnActiveChanged() { root.restartRing() }
    }
    Component.onCompleted: restartRing()
    Timer {
        interval: 250
        repeat: true
        running: root.tile.turnActive && root.visible && root.fill < 1
        onTriggered: root.stepRing()
    }

    Rectangle {
        id: felt
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.tile.background === "tournament" ? "#2a6f9e" : Theme.feltLight }
            GradientStop { position: 1.0; color: root.tile.background === "tournament" ? "#143a57" : Theme.felt }
        }
        border.width: root.tile.selected ? 4 : 2
        border.color: root.tile.selected ? Theme.accent : Theme.feltDark
    }

    // The rail's inner line, for the look of a table.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 7
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: "#40ffffff"
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 9
        spacing: -6

        Repeater {
            model: root.tile.cards
            delegate: Image {
                required property Table.PokerCard modelData
                width: 22
                height: 31
                source: modelData.imageSource
                visible: modelData.shown
                sourceSize.width: 56
                sourceSize.height: 80
                smooth: true
                Accessible.role: Accessible.Graphic
                Accessible.name: modelData.accessibleName
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: parent.width - 36
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.tile.roomName
        color: Theme.textPrimary
        font.pixelSize: 11
    }

    // The own turn: a ring round the tile (another colour than the gold frame of the table in
    // front) that empties as the time runs out, and the seconds left in a badge.
    Shape {
        id: ring
        objectName: "tileTurnRing"
        anchors.fill: parent
        anchors.margins: -3
        visible: root.tile.turnActive
        ShapePath {
            strokeWidth: 4
            strokeColor: root.fill < 0.7 ? "#4fd1a5" : "#ff5a4a"
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2; centerY: ring.height / 2
                radiusX: ring.width / 2 - 2; radiusY: ring.height / 2 - 2
                startAngle: -90; sweepAngle: 360 * (1 - root.fill)
            }
        }
    }
    Rectangle {
        objectName: "tileTimeLeft"
        visible: root.tile.turnActive
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -4
        anchors.topMargin: -4
        width: 30
        height: 22
        radius: 11
        color: root.fill < 0.7 ? "#4fd1a5" : "#ff5a4a"
        Text {
            anchors.centerIn: parent
            text: root.secondsLeft
            color: Theme.textOnAccent
            font.pixelSize: 13
            font.bold: true
        }
    }

    // The pulse: a beat of two sizes rather than an animation of every frame.
    Timer {
        id: beat
        interval: 400
        repeat: true
        running: root.tile.pulse && root.visible
        onTriggered: root.scale = root.scale > 1 ? 1.0 : 1.08
        onRunningChanged: if (!running) root.scale = 1.0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tile.OnMiniTableButtonTap()
    }
}
