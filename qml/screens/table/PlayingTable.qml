import QtQuick
import Quillmark.Table as Table

// The table screen as the window shows it: the screen itself with the views that other
// presenters draw on it, each in the slot the screen keeps for it. The window makes it with its
// presenters as initial properties.
TableScreen {
    id: root
    required property Table.TableHand hand
    required property Table.BetPanel betPanel
    required property Table.PreBetButtonsPanel preBetPanel
    required property Table.PreviousHandButton previousHandButton

    objectName: "tableScreen"

    // The pots and the winners over the table.
    PotsLayer {
        parent: root.handLayerSlot
        anchors.fill: parent
        hand: root.hand
        panel: root.panel
    }
    // The betting controls and the pre-actions share the controls band of the table; the
    // extra-time button stands beside re-buy.
    BetPanel {
        parent: root.betPanelSlot
        anchors.fill: parent
        panel: root.betPanel
    }
    PreBetPanel {
        parent: root.betPanelSlot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        panel: root.preBetPanel
    }
    TimeButton {
        parent: root.timeSlot
        panel: root.betPanel
    }
    // The previous hand, under the game's labels in the top right corner.
    PreviousHandButton {
        parent: root.stage
        x: 1280 - 16 - width
        y: 122
        button: root.previousHandButton
    }
}
