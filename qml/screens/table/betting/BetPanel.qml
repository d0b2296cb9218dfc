import QtQuick
import Quillmark.Table as Table

// The betting controls of the player's own turn, filling the controls band right of the own
// seat (TableLayout::kControlsBand): the bet sizing (quick amounts, the amount, minus, the slider
// and plus) in the upper part, and the row of action buttons along the bottom edge.
//
// The action buttons stand in four fixed places, whatever the turn offers: fold, then check or
// call, then bet or raise, then all-in. A button that is not offered leaves its place empty, so a
// button never moves under a finger (facing an all-in, call stays where call always is). The
// upper part is where the pre-actions stand on other players' turns: a tap meant for a
// pre-action that lands just as the turn begins can only move the slider, never act.
// Everything shown, hidden or enabled follows the presenter (BetPanel).
Item {
    id: root
    required property Table.BetPanel panel

    visible: panel.shown
    implicitWidth: 546
    implicitHeight: 168

    readonly property real actionRowHeight: 76
    readonly property real gap: 6
    readonly property real slotWidth: (width - 3 * gap) / 4

    // --- Bet sizing; a limit game has none ---------------------------------------------------
    Panel {
        id: sizing
        objectName: "panelBetOptions"
        visible: root.panel.panelBetOptionsShown
        x: 0
        y: 0
        width: root.width
        height: root.height - root.actionRowHeight - root.gap
        padding: root.gap
        radius: Theme.radiusM

        Row {
            id: quick
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0
            spacing: 2
            QuickChip { objectName: "btn1By2Pot"; text: root.panel.halfPotLabel; onClicked: root.panel.On1By2PotRaiseButtonTap() }
            QuickChip { objectName: "btn2By3Pot"; text: root.panel.twoThirdsPotLabel; onClicked: root.panel.On2By3PotRaiseButtonTap() }
            QuickChip { objectName: "btnPotRaise"; text: root.panel.potLabel; onClicked: root.panel.OnRaiseToPotValueButtonTap() }
            Item { width: Theme.spacingS; height: 1 }
            QuickChip { objectName: "btnX2"; text: root.panel.x2Label; onClicked: root.panel.OnX2ButtonTap() }
            QuickChip { objectName: "btnX3"; text: root.panel.x3Label; onClicked: root.panel.OnX3ButtonTap() }
            QuickChip { objectName: "btnX5"; text: root.panel.x5Label; onClicked: root.panel.OnX5ButtonTap() }
            Item { width: Theme.spacingS; height: 1 }
            QuickChip { objectName: "btnAllInRaise"; text: root.panel.allInRaiseLabel; onClicked: root.panel.OnRaiseToAllInButtonTap() }
        }

        Row {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 40
            spacing: Theme.spacingXs

            // The chosen amount.
            Rectangle {
                id: amountBubble
                width: 112
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: Theme.fieldBackground
                border.width: 1
                border.color: Theme.accent
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Amount") + " " + amountText.text
                Text {
                    id: amountText
                    objectName: "txtRaiseSlider"
                    anchors.centerIn: parent
                    width: parent.width - 12
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    text: root.panel.txtRaiseSlider
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                }
            }

            SecondaryButton {
                objectName: "raiseSliderMinusButton"
                width: 44
                implicitWidth: 44
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2212"
                Accessible.name: qsTr("Less")
                fontSize: Theme.fontLabel
                enabled: root.panel.minusInteractable
                onClicked: root.panel.OnRaiseSliderMinusButtonTap()
            }

            ChipSlider {
                objectName: "sliderRaise"
                width: parent.width - amountBubble.width - 2 * 44 - 3 * parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                from: root.panel.sliderMin
                to: root.panel.sliderMax
                value: root.panel.sliderValue
                accessibleName: qsTr("Bet amount")
                onMoved: (v) => root.panel.sliderValue = v
            }

            SecondaryButton {
                objectName: "raiseSliderPlusButton"
                width: 44
                implicitWidth: 44
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                text: "+"
                Accessible.name: qsTr("More")
                fontSize: Theme.fontLabel
                enabled: root.panel.plusInteractable
                onClicked: root.panel.OnRaiseSliderPlusButtonTap()
            }
        }
    }

    // --- The action buttons, in their fixed places ---------------------------------------------
    Item {
        id: actions
        objectName: "actionRow"
        x: 0
        y: root.height - root.actionRowHeight
        width: root.width
        height: root.actionRowHeight

        ActionButton {
            objectName: "btnFold"
            x: 0
            width: root.slotWidth
            height: parent.height
            kind: "fold"
            label: root.panel.foldLabel
            onClicked: root.panel.OnFoldButtonTap()
        }
        ActionButton {
            objectName: "btnCheck"
            x: root.slotWidth + root.gap
            width: root.slotWidth
            height: parent.height
            visible: root.panel.btnCheckShown
            kind: "call"
            label: root.panel.checkLabel
            onClicked: root.panel.OnCheckButtonTap()
        }
        ActionButton {
            objectName: "btnCall"
            x: root.slotWidth + root.gap
            width: root.slotWidth
            height: parent.height
            // Check and call share their place: the server offers one or the other.
            visible: root.panel.btnCallShown
            kind: "call"
            label: root.panel.callLabel
            amount: root.panel.txtCallAmount
            onClicked: root.panel.OnCallButtonTap()
        }
        ActionButton {
            objectName: "btnBet"
            x: 2 * (root.slotWidth + root.gap)
            width: root.slotWidth
            height: parent.height
            visible: root.panel.btnBetShown
            kind: "raise"
            label: root.panel.betLabel
            amount: root.panel.txtBetValue
            onClicked: root.panel.OnBetButtonTap()
        }
        ActionButton {
            objectName: "btnRaise"
            x: 2 * (root.slotWidth + root.gap)
            width: root.slotWidth
            height: parent.height
            visible: root.panel.btnRaiseShown
            kind: "raise"
            label: root.panel.raiseLabel
            amount: root.panel.txtRaiseValue
            onClicked: root.panel.OnRaiseButtonTap()
        }
        ActionButton {
            objectName: "AllInButton"
            x: 3 * (root.slotWidth + root.gap)
            width: root.slotWidth
            height: parent.height
            visible: root.panel.allInButtonShown
            kind: "allin"
            label: root.panel.allInLabel
            onClicked: root.panel.OnAllinButtonTap()
        }
    }
}
