import QtQuick
import Quillmark.Table as Table

// The pre-actions shown while another player acts: what to do on the own next turn, and (when
// offered) the sit-out choices. They stand in the upper part of the controls band, where the
// bet sizing appears on the own turn and never an action button: a tap meant for a switch that
// lands just as the turn begins cannot act. Each switch follows the presenter
// (PreBetButtonsPanel), which sends every change to the server.
Item {
    id: root
    required property Table.PreBetButtonsPanel panel

    visible: panel.shown
    implicitWidth: 546
    implicitHeight: 86

    Panel {
        id: card
        anchors.fill: parent
        padding: Theme.spacingXs
        radius: Theme.radiusM
        Accessible.role: Accessible.Grouping
        Accessible.name: root.panel.nextTurnLabel

        Column {
            x: Theme.spacingS
            width: parent.width - 2 * Theme.spacingS
            spacing: 0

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
