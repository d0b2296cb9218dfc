import QtQuick
import Quillmark.Table as Table

// The table screen, drawn from its presenter (`panel`, a GamePanel). Everything is laid out in
// the table's own 1280x720 area (the units of the presenter's layout points), which is scaled
// to fill the screen keeping its proportions, with dark bars where the window is wider or taller.
//
// Order from back to front: the room, the table, the labels on the felt, the community cards,
// the seats and the free-seat buttons, the hand layer (pots, winners), the flying objects, the
// buttons of the screen, the betting panel, the mini-table strip (while this screen is shown)
// and the buy-in dialog, whose dimming covers the strip too.
//
// The player's own controls keep to the two bottom corners (TableLayout): the betting controls
// and the pre-actions in the band right of the own seat, re-buy and extra time on the left. No
// other seat stands there at any table size.
Item {
    id: root
    required property Table.GamePanel panel
    // The chat, and the show-cards button and the wait-for-big-blind toggle.
    required property Table.TableChat chat
    required property Table.TableExtras extras

    // Where other parts of the table screen put their views (all in table units): the betting
    // and pre-action panels in the controls band, the extra-time button beside re-buy, the pots
    // and winners over the table, and the mini-table strip in the top left corner.
    property alias betPanelSlot: betPanelSlot
    property alias timeSlot: timeSlot
    property alias handLayerSlot: handLayerSlot
    property alias stripSlot: stripSlot
    property alias stage: stage
    readonly property real stageScale: stage.scale

    anchors.fill: parent
    visible: panel.shown

    // --- The room ----------------------------------------------------------------------------
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1a1f24" }
            GradientStop { position: 0.5; color: "#101418" }
            GradientStop { position: 1.0; color: "#07090b" }
        }
    }
    Image {
        anchors.fill: parent
        visible: source !== "" && status === Image.Ready
        // The chosen background is a resource path; a bare ":/" path is made a resource address.
        source: {
            const path = root.panel.background
            return path.startsWith(":/") ? "qrc" + path : path
        }
        fillMode: Image.PreserveAspectCrop
    }

    TableStage {
        id: stage
        objectName: "tableStage"
        panel: root.panel
        anchors.centerIn: parent
        scale: Math.min(root.width / width, root.height / height)

        // A pool of light on the floor under the table: a radial gradient squeezed to the
        // table's proportions, painted once and drawn as an image.
        Table.RadialLightItem {
            objectName: "floorLight"
            x: 0
            y: 0
            width: 1280
            height: 720
            focalY: 0.5
            inset: 1
            colors: ["#2e3a4a40", "#142a3530", "#00000000"]
            positions: [0.0, 0.7, 1.0]
        }

        PokerTable {
            anchors.fill: parent
            feltRect: Qt.rect(170, 115, 940, 430)
        }

        // --- Labels on the felt --------------------------------------------------------------
        Column {
            x: 640 - width / 2
            y: 414
            spacing: 2
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.panel.roomName
                color: "#40ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 30
                font.bold: true
                font.letterSpacing: 2
                font.capitalization: Font.AllUppercase
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.panel.blindsText
                color: "#80ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 17
            }
        }

        // The pots and the winners' lines are drawn by the hand layer (handLayerSlot).

        // --- Community cards -----------------------------------------------------------------
        // The cards' and seats' delegates reach the presenter through their parent, the stage.
        Repeater {
            model: 5
            CardView {
                required property int index
                readonly property Table.GamePanel panel: (parent as TableStage).panel
                readonly property point p: panel.cardPoint(index)
                objectName: "communityCard" + index
                card: panel.tableCard(index)
                Accessible.name: qsTr("Board") + ": " + spokenName
                width: 64
                height: 90
                x: p.x - width / 2
                y: p.y - height / 2
            }
        }

        // --- Seats and free-seat buttons ------------------------------------------------------
        Repeater {
            id: seatButtons
            model: root.panel.seatCount
            SeatButton {
                required property int index
                readonly property Table.GamePanel panel: (parent as TableStage).panel
                readonly property point p: panel.seatPoint(index)
                objectName: "seatButton" + index
                x: p.x - width / 2
                y: p.y - height / 2
                Accessible.name: qsTr("Take seat") + " " + (index + 1)
                visible: panel.seats.seatButtonsShown[index] === true
                onTapped: panel.seats.OnSeatButtonTap(index)
            }
        }
        Repeater {
            id: seats
            model: root.panel.seatCount
            Seat {
                required property int index
                objectName: "seat" + index
                panel: (parent as TableStage).panel
                slot: index
                player: panel.seats.seatView(index)
            }
        }

        // The pots and the winners go here.
        Item {
            id: handLayerSlot
            objectName: "handLayerSlot"
            anchors.fill: parent
        }

        TransientLayer {
            anchors.fill: parent
            model: root.panel.transient
        }

        // The waiting message of a tournament table.
        Rectangle {
            objectName: "waitingMessage"
            readonly property string text: root.panel.tournamentBreakTableMessage
            visible: text.length > 0
            x: 640 - width / 2
            y: 400 - height / 2
            width: Math.min(620, waitText.implicitWidth + 48)
            height: waitText.implicitHeight + 24
            radius: Theme.radiusM
            color: "#e6101a16"
            border.width: 1
            border.color: Theme.accent
            Text {
                id: waitText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, 620 - 48)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: parent.text
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
        }

        // --- Buttons and labels of the screen ----------------------------------------------------
        // The top left corner belongs to the strip of mini tables drawn over the screen, so the
        // screen's own buttons and labels stand in the top right corner.
        Row {
            id: topRight
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 14
            spacing: Theme.spacingS
            layoutDirection: Qt.RightToLeft
            TableButton {
                objectName: "lobbyButton"
                glyph: "\u2039"
                text: qsTr("Lobby")
                onClicked: root.panel.LobbyButtonTap()
            }
            TableButton {
                objectName: "chatButton"
                enabled: root.chat.buttonInteractable
                opacity: enabled ? 1 : 0.45
                glyph: "\u2026"
                text: qsTr("Chat")
                onClicked: root.chat.OnChatButtonTap()
            }
            TableButton {
                objectName: "backButton"
                visible: root.panel.minimiseShown
                glyph: "\u2013"
                text: qsTr("Back")
                onClicked: root.panel.BackButtonTap()
            }
        }
        Column {
            anchors.right: topRight.right
            anchors.rightMargin: 6
            anchors.top: topRight.bottom
            anchors.topMargin: Theme.spacingS
            spacing: 2
            Text {
                objectName: "gameNameLabel"
                anchors.right: parent.right
                visible: root.panel.gameNameShown
                text: root.panel.gameName
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                objectName: "previousHandLabel"
                anchors.right: parent.right
                visible: text.length > 0
                text: root.panel.previousGameNumber
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }

        // Bottom left: re-buy and, during the own turn, extra time.
        Row {
            id: leftControls
            objectName: "leftControls"
            x: 16
            y: 646
            spacing: Theme.spacingS
            TableButton {
                objectName: "rebuyButton"
                visible: root.panel.rebuyShown
                enabled: root.panel.rebuyInteractable
                opacity: enabled ? 1 : 0.45
                glyph: "+"
                text: qsTr("Re-buy")
                onClicked: root.panel.GetPlayerReBuyInChips()
            }
            // The own turn's extra-time button (placed here by the window). Its place is kept
            // while it is hidden, so that the show-cards button, offered the moment a hand ends,
            // never appears where a late tap for more time would land.
            Item {
                id: timeSlot
                objectName: "timeSlot"
                width: children.length > 0 ? children[0].implicitWidth : 0
                height: Theme.touchTarget
            }
            TableButton {
                objectName: "showCardsButton"
                visible: root.extras.showCardsShown
                enabled: root.extras.showCardsInteractable
                opacity: enabled ? 1 : 0.45
                glyph: "\u2660"
                text: qsTr("Show cards")
                onClicked: root.extras.OnShowCardButtonTap()
            }
        }

        PrimaryButton {
            objectName: "iAmBackButton"
            visible: root.panel.iAmBackShown
            x: 640 - width / 2
            y: 476 - height / 2
            width: 220
            text: qsTr("I am back")
            onClicked: root.panel.OnIAmBackButtonTap()
        }

        // Offered to a player who has just sat down at a cash table: wait to be dealt in until the
        // big blind comes round. Above the controls band, where the sit-out choices would be.
        Rectangle {
            objectName: "waitForBigBlindBox"
            visible: root.panel.waitForBigBlindShown
            x: 730
            y: 490
            width: waitToggle.implicitWidth + 2 * Theme.spacingM
            height: Theme.touchTarget + Theme.spacingS
            radius: height / 2
            color: "#cc0b1410"
            border.width: 1
            border.color: "#664d6b5d"
            Toggle {
                id: waitToggle
                objectName: "waitForBigBlindToggle"
                anchors.centerIn: parent
                text: qsTr("Wait for big blind")
                onToggled: (checked) => root.extras.WaitForBigBlindCheckboxTap(checked)
                Binding { target: waitToggle; property: "checked"; value: root.panel.waitForBigBlindValue }
            }
        }

        Text {
            id: versionLabel
            objectName: "appVersionLabel"
            x: 14
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            Accessible.ignored: true
            text: root.panel.appVersion
            color: "#8ca9b8b0"
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }

        // The betting controls and the pre-actions go here: the band along the bottom edge
        // right of the own seat (TableLayout::kControlsBand).
        Item {
            id: betPanelSlot
            objectName: "betPanelSlot"
            x: 730
            y: 548
            width: 546
            height: 168
        }

        // The mini-table strip while this screen is shown: scaled with the table, in its top
        // left corner, under the table's own dialogs.
        Item {
            id: stripSlot
            objectName: "stripSlot"
            x: 0
            y: 0
            width: 400
            height: 84
        }

        ChatPanel {
            chat: root.chat
        }

        BuyInDialog {
            buyin: root.panel.buyin
        }
    }
}
