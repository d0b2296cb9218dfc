import QtQuick
import QtQuick.Shapes
import Quillmark.Table as Table

// One seat of the table, drawn from its seat view (a PokerPlayer): the avatar with the
// turn-timer ring and the winner glow, the name plate (name or the last action, and the chips),
// the seat's cards, the dealer button and the bet marker. The item is the avatar's box and is
// centred on the seat's point by the table; the dealer button and the bet marker are placed at
// the table's points for this slot, given relative to the seat.
//
// The table's points come from the table screen (`panel`); a view that draws seats without one
// (the hand history's replay table) gives the four points itself.
Item {
    id: root
    required property Table.PokerPlayer player
    property Table.GamePanel panel: null
    required property int slot

    property point centre: panel ? panel.seatPoint(slot) : Qt.point(0, 0)
    property bool cardsOnLeft: panel ? panel.seatCardsOnLeft(slot) : false
    property point dealerAt: panel ? panel.dealerPoint(slot) : Qt.point(0, 0)
    property point betAt: panel ? panel.betPoint(slot) : Qt.point(0, 0)
    readonly property real avatarSize: 88
    // The own seat at the bottom shows its cards beside the avatar, a little larger. Every other
    // seat shows its face-up cards (a showdown, shown cards) fanned over its own avatar, so that
    // at a full table they never reach the next seat.
    readonly property bool ownSeat: slot === 0
    readonly property real cardScale: ownSeat ? 1.1 : 1.0
    readonly property real cardWidth: ownSeat ? 66 : (placed > 2 ? 44 : 54)
    readonly property real cardHeight: ownSeat ? 84 * cardScale : cardWidth * 1.4
    readonly property real fanStep: placed > 2 ? 22 : 30

    width: 100
    height: 100
    x: centre.x - width / 2
    y: centre.y - height / 2
    visible: player !== null && player.shown
    opacity: player ? player.opacity : 1
    Accessible.role: Accessible.Grouping
    Accessible.name: player ? player.accessibleName : ""

    readonly property real cx: width / 2
    readonly property real cy: height / 2

    function toLocal(p) { return Qt.point(p.x - centre.x + cx, p.y - centre.y + cy) }

    // The built-in avatar's picture, or the address of the player's downloaded picture.
    readonly property string pictureSource: player ? player.pictureSource : ""
    readonly property bool downloadedPicture: pictureSource.startsWith("image://")

    // --- Open cards: where the group of placed cards goes -----------------------------------
    readonly property int placed: player ? player.placedCards : 2
    readonly property real groupMinX: player ? player.cardsMinX : 0
    readonly property real groupMaxX: player ? player.cardsMaxX : 0
    readonly property real groupMidY: player ? player.cardsMidY : 0
    // The face-down fan starts half behind the avatar and opens towards the table; two cards
    // overlap more than four.
    readonly property real hiddenSpread: placed > 2 ? 1.3 : 0.8
    readonly property real hiddenAnchorX: !player ? 0
        : cardsOnLeft ? -34 - player.hiddenMaxX * hiddenSpread : 34 - player.hiddenMinX * hiddenSpread
    // The cards start just beside the avatar, on the side facing the middle of the table.
    readonly property real groupAnchorX: cardsOnLeft
        ? -(avatarSize / 2 + 4 + cardWidth / 2) - groupMaxX * cardScale
        : (avatarSize / 2 + 4 + cardWidth / 2) - groupMinX * cardScale
    // Card i at (lx, ly), its place in the seat's layout.
    function openCardX(i, lx) {
        if (!ownSeat)
            return cx + (i - (placed - 1) / 2) * fanStep - cardWidth / 2
        return cx + groupAnchorX + lx * cardScale - cardWidth / 2
    }
    // Layout units grow upwards; the screen grows downwards.
    function openCardY(ly) {
        if (!ownSeat)
            return cy - 10 - cardHeight / 2
        return cy - 6 - (ly - groupMidY) * cardScale - cardHeight / 2
    }
    function openCardAngle(i, lx) {
        if (!ownSeat)
            return (i - (placed - 1) / 2) * 7
        return (lx - (groupMinX + groupMaxX) / 2) * 0.15
    }

    // --- Winner glow, behind everything -------------------------------------------------------
    Item {
        id: glow
        anchors.centerIn: avatar
        width: 164
        height: 164
        visible: root.player !== null && root.player.winnerOn
        // Drawn from an image painted once: the glow pulses, and a gradient worked out per
        // pixel on every frame of the pulse was most of a winner's frame.
        Table.RadialLightItem {
            objectName: "winnerGlow"
            anchors.fill: parent
            resolution: 0.5
            colors: ["#ffffe08a", "#ccf0b53a", "#00e8b84a"]
            positions: [0.0, 0.45, 1.0]
        }
        SequentialAnimation on scale {
            running: glow.visible
            loops: Animation.Infinite
            NumberAnimation { from: 0.9; to: 1.08; duration: 500; easing.type: Easing.InOutSine }
            NumberAnimation { from: 1.08; to: 0.9; duration: 500; easing.type: Easing.InOutSine }
        }
        // Stars around the glow.
        Repeater {
            model: 6
            Text {
                required property int index
                readonly property real a: index * Math.PI / 3 + 0.4
                x: 82 + Math.cos(a) * 66 - width / 2
                y: 82 + Math.sin(a) * 66 - height / 2
                text: "\u2605"
                color: "#fff3c4"
                font.pixelSize: index % 2 ? 16 : 22
            }
        }
    }

    // --- Face-down cards of a player in the hand, fanned behind the avatar ------------------
    // The cards' delegates reach the seat through their parent, the seat itself.
    Repeater {
        model: 4
        CardView {
            required property int index
            readonly property Seat seat: parent as Seat
            readonly property real lx: card ? card.layoutX : 0
            readonly property real ly: card ? card.layoutY : 0
            objectName: "hiddenCard" + index
            card: seat.player ? seat.player.hiddenCard(index) : null
            width: 40
            height: 56
            visible: index < seat.placed && card !== null && card.shown
            x: seat.cx + seat.hiddenAnchorX + lx * seat.hiddenSpread - width / 2
            y: seat.cy - 16 - ly - height / 2
            rotation: lx * (seat.placed > 2 ? 0.5 : 0.7)
        }
    }

    // --- Avatar, ring ----------------------------------------------------------------------------
    Item {
        id: avatar
        objectName: "avatar"
        width: root.avatarSize
        height: root.avatarSize
        anchors.centerIn: parent

        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: width / 2
            color: "#0b1410"
            border.width: 3
            border.color: root.player && root.player.winnerOn ? "#ffd75e" : "#2f4239"
        }
        // The built-in avatars are round pictures already.
        Image {
            anchors.fill: parent
            visible: !root.downloadedPicture
            source: root.downloadedPicture ? "" : root.pictureSource
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        // A downloaded picture is cut to the circle, its middle square filling it.
        Image {
            id: photoSize
            visible: false
            source: root.downloadedPicture ? root.pictureSource : ""
        }
        Canvas {
            id: photo
            objectName: "downloadedPicture"
            anchors.fill: parent
            visible: root.downloadedPicture
            readonly property string src: root.downloadedPicture ? root.pictureSource : ""
            readonly property size natural: Qt.size(photoSize.implicitWidth, photoSize.implicitHeight)
            onSrcChanged: {
                if (src !== "")
                    loadImage(src)
                requestPaint()
            }
            onNaturalChanged: requestPaint()
            onImageLoaded: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                if (src === "" || !isImageLoaded(src) || natural.width <= 0 || natural.height <= 0)
                    return
                const side = Math.min(natural.width, natural.height)
                ctx.save()
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                ctx.closePath()
                ctx.clip()
                ctx.drawImage(src, (natural.width - side) / 2, (natural.height - side) / 2, side, side,
                              0, 0, width, height)
                ctx.restore()
            }
        }
        MouseArea {
            objectName: "avatarArea"
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Avatar of") + " " + (root.player ? root.player.txtUsername : "")
            onClicked: if (root.player) root.player.CallFoldedCardAPI()
        }
    }

    Item {
        id: ring
        objectName: "turnRing"
        anchors.centerIn: avatar
        width: root.avatarSize + 16
        height: width
        // The fill, 0 at the turn's start to 1 when its time is up: one animation to full over the
        // time the turn has left, started where the ring is now whenever the turn starts or the
        // ring comes into sight, and stopped when the turn ends or the ring goes out of sight. It
        // runs in whole degrees of the arc: the ring (and the window under it) is redrawn only
        // when it visibly moves, not at every tick of the animation clock.
        property int degrees: 0
        readonly property real fill: degrees / 360
        readonly property bool on: root.player !== null && root.player.turnTimerShown
        function follow() {
            run.stop()
            const now = root.player ? Math.max(0, Math.min(1, root.player.ringFillNow())) : 0
            degrees = Math.round(now * 360)
            const left = root.player && visible ? root.player.ringSecondsLeftNow() : 0
            if (left > 0 && now < 1) {
                run.from = now * 360
                run.duration = Math.round(left * 1000)
                run.start()
            }
        }
        NumberAnimation { id: run; target: ring; property: "degrees"; to: 360 }
        Connections {
            target: root.player
            function onRingChanged() { ring.follow() }
        }
        Connections {
            target: root
            function onPlayerChanged() { ring.follow() }
        }
        onVisibleChanged: follow()
        Component.onCompleted: follow()
        // Green while there is time, amber half-way, red at the end.
        readonly property color colour: fill < 0.5
            ? Qt.rgba(0.30 + (0.96 - 0.30) * fill * 2, 0.82 + (0.70 - 0.82) * fill * 2, 0.40 + (0.16 - 0.40) * fill * 2, 1)
            : Qt.rgba(0.96 + (0.92 - 0.96) * (fill - 0.5) * 2, 0.70 + (0.22 - 0.70) * (fill - 0.5) * 2, 0.16 + (0.18 - 0.16) * (fill - 0.5) * 2, 1)
        visible: on || popIn.running
        // Pops in when the turn starts.
        scale: on ? 1 : 0.7
        Behavior on scale { NumberAnimation { id: popIn; duration: 180; easing.type: Easing.OutBack } }

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: 7
                strokeColor: "#66000000"
                fillColor: "transparent"
                PathAngleArc {
                    centerX: ring.width / 2; centerY: ring.height / 2
                    radiusX: ring.width / 2 - 4; radiusY: ring.height / 2 - 4
                    startAngle: 0; sweepAngle: 360
                }
            }
            ShapePath {
                strokeWidth: 7
                strokeColor: ring.colour
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: ring.width / 2; centerY: ring.height / 2
                    radiusX: ring.width / 2 - 4; radiusY: ring.height / 2 - 4
                    startAngle: -90; sweepAngle: 360 * ring.fill
                }
            }
        }
    }

    // --- Name plate ------------------------------------------------------------------------
    Rectangle {
        id: plate
        objectName: "namePlate"
        width: 150
        height: 50
        x: root.cx - width / 2
        y: root.cy + 30
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#f21e2b25" }
            GradientStop { position: 1.0; color: "#f20b1410" }
        }
        border.width: root.player && root.player.winnerOn ? 2 : 1
        border.color: root.player && root.player.winnerOn ? "#ffd75e" : "#4d6b5d"

        Text {
            id: nameText
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            width: parent.width - 12
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: root.player !== null && root.player.usernameShown && !root.player.actionShown
            text: root.player ? root.player.txtUsername : ""
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }
        Text {
            id: actionText
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            width: parent.width - 12
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: root.player !== null && root.player.actionShown
            text: root.player ? root.player.txtAction : ""
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            font.capitalization: Font.AllUppercase
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            width: parent.width - 12
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.player ? root.player.txtChips : ""
            color: "#f2c14e"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
    }

    // --- Open cards (own hole cards, showdown) and the cards shown for a moment --------------
    Repeater {
        model: 4
        CardView {
            required property int index
            readonly property Seat seat: parent as Seat
            objectName: "openCard" + index
            card: seat.player ? seat.player.card(index) : null
            width: seat.cardWidth
            height: seat.cardHeight
            readonly property real lx: card ? card.layoutX : 0
            readonly property real ly: card ? card.layoutY : 0
            visible: index < seat.placed && card !== null && card.shown
            x: seat.openCardX(index, lx)
            y: seat.openCardY(ly)
            rotation: seat.openCardAngle(index, lx)
        }
    }
    Repeater {
        model: 4
        CardView {
            required property int index
            readonly property Seat seat: parent as Seat
            objectName: "shownCard" + index
            card: seat.player ? seat.player.showCard(index) : null
            width: seat.cardWidth
            height: seat.cardHeight
            readonly property real lx: card ? card.layoutX : 0
            readonly property real ly: card ? card.layoutY : 0
            visible: index < seat.placed && card !== null && card.shown
            x: seat.openCardX(index, lx)
            y: seat.openCardY(ly)
            rotation: seat.openCardAngle(index, lx)
        }
    }

    // --- Dealer button and bet marker, at the table's points for this slot ---------------------
    Rectangle {
        id: dealer
        objectName: "dealerButton"
        readonly property point p: root.toLocal(root.dealerAt)
        width: 32
        height: 32
        radius: 16
        x: p.x - width / 2
        y: p.y - height / 2
        visible: root.player !== null && root.player.dealerShown
        Accessible.ignored: true // the seat's name says it
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#ffffff" }
            GradientStop { position: 1.0; color: "#d9d6cc" }
        }
        border.width: 2
        border.color: "#8a8577"
        Text {
            anchors.centerIn: parent
            text: "D"
            color: "#1b1b1f"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
    }

    ChipStack {
        id: bet
        objectName: "betMarker"
        readonly property point p: root.toLocal(root.betAt)
        x: p.x - width / 2
        y: p.y - height / 2
        visible: root.player !== null && root.player.betMarkerShown
        text: root.player ? root.player.txtPotAmount : ""
    }
}
