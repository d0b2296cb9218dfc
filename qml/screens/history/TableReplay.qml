import QtQuick
import Quillmark.History as History

// A recorded game replayed on a table drawn like the live one (the table screen's own table,
// seats, cards and chip stacks), stepped forward and back one action at a time.
Rectangle {
    id: root
    required property History.TableReplayPanel replay
    anchors.fill: parent
    visible: replay.shown
    color: "#07090b"
    z: 80

    MouseArea { anchors.fill: parent }

    ReplayStage {
        id: stage
        objectName: "replayStage"
        replay: root.replay
        anchors.centerIn: parent
        scale: Math.min(root.width / width, root.height / height)

        PokerTable {
            anchors.fill: parent
            feltRect: Qt.rect(170, 115, 940, 430)
        }

        // The hand's name and street in the top-left corner, clear of the top seat's bet.
        Column {
            x: 24
            y: 20
            spacing: 0
            Text {
                text: root.replay.txtTitle
                textFormat: Text.PlainText
                color: "#60ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.bold: true
            }
            Text {
                objectName: "replayStreet"
                text: root.replay.txtStreet
                color: "#a0ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 18
            }
        }

        // The pots gathered so far.
        ChipStack {
            objectName: "replayPot"
            x: 640 - width / 2
            y: 242
            visible: root.replay.potShown
            text: root.replay.txtPot
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Pot") + " " + root.replay.txtPot
        }

        Repeater {
            model: 5
            CardView {
                required property int index
                readonly property point p: (parent as ReplayStage).replay.cardPoint(index)
                objectName: "replayBoardCard" + index
                card: (parent as ReplayStage).replay.boardCard(index)
                width: 64
                height: 90
                x: p.x - width / 2
                y: p.y - height / 2
            }
        }

        // What happened at this step, on the felt under the board.
        Column {
            x: 640 - width / 2
            y: 392
            spacing: 2
            Text {
                objectName: "replayCaption"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.replay.txtCaption
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLabel
                font.bold: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "replayStep"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.replay.txtStep
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontCaption
            }
        }

        Repeater {
            model: root.replay.seatCount
            Seat {
                required property int index
                readonly property History.TableReplayPanel source: (parent as ReplayStage).replay
                objectName: "replaySeat" + index
                slot: index
                player: source.seatView(index)
                centre: source.seatPoint(index)
                cardsOnLeft: source.seatCardsOnLeft(index)
                dealerAt: source.dealerPoint(index)
                betAt: source.betPoint(index)
            }
        }
    }

    // The controls, in the bottom right corner where the live table has its betting controls.
    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingS
        SecondaryButton {
            objectName: "replayBackButton"
            width: 130
            text: qsTr("Back")
            enabled: root.replay.canStepBack
            onClicked: root.replay.OnBackButtonTap()
        }
        PrimaryButton {
            objectName: "replayForwardButton"
            width: 150
            text: qsTr("Forward")
            enabled: root.replay.canStepForward
            onClicked: root.replay.OnForwardButtonTap()
        }
    }
    SecondaryButton {
        objectName: "replayTableCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacingM
        width: 130
        text: qsTr("Close")
        onClicked: root.replay.OnCloseButtonTap()
    }
}
