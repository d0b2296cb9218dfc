import QtQuick
import "../../../components"

// The pre-actions shown while another player acts, in the place of the betting controls:
// what to do on the own next turn, and (when offered) the sit-out choices. Each switch follows
// the presenter (PreBetButtonsPanel); the presenter sends every change to the server.
Item {
    id: root
    required property var panel

    visible: panel.shown
    implicitWidth: 660
    implicitHeight: card.height

    Panel {
        id: card
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: root.implicitWidth
        height: column.implicitHeight + 2 * padding
        padding: Theme.spacingM

        Column {
            id: column
            width: parent.width
            spacing: Theme.spacingS

            Text {
                text: root.panel.nextTurnLabel
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontCaption
                font.capitalization: Font.AllUppercase
            }
            Row {
                spacing: Theme.spacingL
                PreBetToggle {
                    objectName: "toggleCheck"
                    text: root.panel.checkLabel
                    value: root.panel.toggleCheck
                    onChangedByPlayer: (on) => root.panel.SetCheckByPlayer(on)
                }
                PreBetToggle {
                    objectName: "toggleCallAny"
                    text: root.panel.callAnyLabel
                    value: root.panel.toggleCallAny
                    onChangedByPlayer: (on) => root.panel.SetCallAnyByPlayer(on)
                }
                PreBetToggle {
                    objectName: "toggleFoldToAnyBet"
                    text: root.panel.foldToAnyBetLabel
                    value: root.panel.toggleFoldToAnyBet
                    onChangedByPlayer: (on) => root.panel.SetFoldToAnyBetByPlayer(on)
                }
            }

            Rectangle {
                visible: root.panel.sitOutTogglesShown
                width: parent.width
                height: 1
                color: Theme.panelBorder
            }
            Row {
                visible: root.panel.sitOutTogglesShown
                spacing: Theme.spacingL
                PreBetToggle {
                    objectName: "toggleSitOutNextHand"
                    text: root.panel.sitOutNextHandLabel
                    value: root.panel.toggleSitOutNextHand
                    onChangedByPlayer: (on) => root.panel.SetSitOutNextHandByPlayer(on)
                }
                PreBetToggle {
                    objectName: "toggleSitOutNextBigBlind"
                    text: root.panel.sitOutNextBigBlindLabel
                    value: root.panel.toggleSitOutNextBigBlind
                    onChangedByPlayer: (on) => root.panel.SetSitOutNextBigBlindByPlayer(on)
                }
            }
        }
    }
}
