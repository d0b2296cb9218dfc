import QtQuick
import "../../../components"

// The betting controls of the player's own turn, for the bottom right of a landscape table:
// the bet-sizing area (quick amounts, the slider with its amount, minus and plus) above a row
// of large action buttons. Everything shown, hidden or enabled follows the presenter (BetPanel).
Item {
    id: root
    required property var panel

    visible: panel.shown
    implicitWidth: 660
    implicitHeight: content.implicitHeight

    Column {
        id: content
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: Theme.spacingM

        // Bet sizing; a limit game has none.
        Panel {
            id: sizing
            objectName: "panelBetOptions"
            visible: root.panel.panelBetOptionsShown
            anchors.right: parent.right
            width: root.implicitWidth
            height: sizingColumn.implicitHeight + 2 * padding
            padding: Theme.spacingM
            radius: Theme.radiusL

            Column {
                id: sizingColumn
                width: parent.width
                spacing: Theme.spacingS

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Theme.spacingXs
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
                    width: parent.width
                    spacing: Theme.spacingS

                    SecondaryButton {
                        objectName: "raiseSliderMinusButton"
                        width: 56
                        implicitWidth: 56
                        anchors.bottom: parent.bottom
                        text: "\u2212"
                        fontSize: Theme.fontTitle
                        enabled: root.panel.minusInteractable
                        onClicked: root.panel.OnRaiseSliderMinusButtonTap()
                    }

                    Column {
                        width: parent.width - 2 * 56 - 2 * parent.spacing
                        spacing: 2

                        // The chosen amount, in a bubble above the slider.
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.max(140, amountText.implicitWidth + 2 * Theme.spacingM)
                            height: 36
                            radius: height / 2
                            color: Theme.fieldBackground
                            border.width: 1
                            border.color: Theme.accent
                            Text {
                                id: amountText
                                objectName: "txtRaiseSlider"
                                anchors.centerIn: parent
                                text: root.panel.txtRaiseSlider
                                color: Theme.accent
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontLabel
                                font.bold: true
                            }
                        }

                        ChipSlider {
                            objectName: "sliderRaise"
                            width: parent.width
                            from: root.panel.sliderMin
                            to: root.panel.sliderMax
                            value: root.panel.sliderValue
                            onMoved: (v) => root.panel.sliderValue = v
                        }
                    }

                    SecondaryButton {
                        objectName: "raiseSliderPlusButton"
                        width: 56
                        implicitWidth: 56
                        anchors.bottom: parent.bottom
                        text: "+"
                        fontSize: Theme.fontTitle
                        enabled: root.panel.plusInteractable
                        onClicked: root.panel.OnRaiseSliderPlusButtonTap()
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: Theme.spacingS

            SecondaryButton {
                objectName: "btnMoreTime"
                visible: root.panel.btnMoreTimeShown
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 110
                text: root.panel.moreTimeLabel
                fontSize: Theme.fontBody
                onClicked: root.panel.OnMoreTimeButtonTap()
            }
            ActionButton {
                objectName: "btnFold"
                kind: "fold"
                label: root.panel.foldLabel
                onClicked: root.panel.OnFoldButtonTap()
            }
            ActionButton {
                objectName: "btnCheck"
                visible: root.panel.btnCheckShown
                kind: "call"
                label: root.panel.checkLabel
                onClicked: root.panel.OnCheckButtonTap()
            }
            ActionButton {
                objectName: "btnCall"
                visible: root.panel.btnCallShown
                kind: "call"
                label: root.panel.callLabel
                amount: root.panel.txtCallAmount
                onClicked: root.panel.OnCallButtonTap()
            }
            ActionButton {
                objectName: "btnBet"
                visible: root.panel.btnBetShown
                kind: "raise"
                label: root.panel.betLabel
                amount: root.panel.txtBetValue
                onClicked: root.panel.OnBetButtonTap()
            }
            ActionButton {
                objectName: "btnRaise"
                visible: root.panel.btnRaiseShown
                kind: "raise"
                label: root.panel.raiseLabel
                amount: root.panel.txtRaiseValue
                onClicked: root.panel.OnRaiseButtonTap()
            }
            ActionButton {
                objectName: "AllInButton"
                visible: root.panel.allInButtonShown
                kind: "allin"
                label: root.panel.allInLabel
                onClicked: root.panel.OnAllinButtonTap()
            }
        }
    }
}
