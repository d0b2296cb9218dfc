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

        Column {
            x: 640 - width / 2
            y: 150
            spacing: 2
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.replay.txtTitle
                textFormat: Text.PlainText
                color: "#60ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.bold: true
            }
            Text {
                objectName: "replayStreet"
                anchors.horizontalCenter: parent.horizontalCenter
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
            y: 232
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

    // What happened at this step, and the controls.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingM
        width: controls.implicitWidth + 2 * Theme.spacingM
        height: controls.implicitHeight + 2 * Theme.spacingS
        radius: Theme.radiusM
        color: "#e6101a16"
        border.width: 1
        border.color: Theme.panelBorder
        Row {
            id: controls
            anchors.centerIn: parent
            spacing: Theme.spacingM
            SecondaryButton {
                objectName: "replayBackButton"
                text: qsTr("Back")
                enabled: root.replay.canStepBack
                onClicked: root.replay.OnBackButtonTap()
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: 360
                Text {
                    objectName: "replayCaption"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.replay.txtCaption
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "replayStep"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.replay.txtStep
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption
                }
            }
            PrimaryButton {
                objectName: "replayForwardButton"
                width: 160
                text: qsTr("Forward")
                enabled: root.replay.canStepForward
                onClicked: root.replay.OnForwardButtonTap()
            }
            SecondaryButton {
                objectName: "replayTableCloseButton"
                text: qsTr("Close")
                onClicked: root.replay.OnCloseButtonTap()
            }
        }
    }
}
