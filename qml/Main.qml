import QtQuick
import QtQuick.Window
import "screens"
import "screens/table"
import "screens/table/betting"
import "screens/table/hand"
import "screens/multitable"
import "shell"
import "components"

// The app's one window: a phone held in landscape, 1280x720 logical pixels. The screens lie
// on top of each other and show themselves when their presenter is shown; the loader and the
// dialogs come last so they are drawn in front of everything.
Window {
    id: root
    width: 1280
    height: 720
    visible: true
    title: "Quillmark Poker"
    color: Theme.feltDark

    ServerAddressScreen { panel: serverAddressPanel }
    LoginScreen { panel: loginRegisterPanel }
    GameSelectionScreen { anchors.fill: parent }
    LobbyScreen { anchors.fill: parent }

    TableScreen {
        id: tableScreen
        objectName: "tableScreen"
        panel: gamePanel

        // The pots and the winners over the table.
        PotsLayer {
            parent: tableScreen.handLayerSlot
            anchors.fill: parent
            hand: tableHand
            panel: gamePanel
        }
        // The betting controls and the pre-actions share the controls band of the table; the
        // extra-time button stands beside re-buy.
        BetPanel {
            parent: tableScreen.betPanelSlot
            anchors.fill: parent
            panel: betPanel
        }
        PreBetPanel {
            parent: tableScreen.betPanelSlot
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            panel: preBetPanel
        }
        TimeButton {
            parent: tableScreen.timeSlot
            panel: betPanel
        }
    }

    // The tiles of the tables being played: in the table screen's top left corner (scaled with
    // the table, under its dialogs) while it is shown, over the lobby otherwise. The add-table
    // button goes back to the lobby to pick another table; the seat stays.
    MiniTableStrip {
        parent: tableScreen.visible ? tableScreen.stripSlot : root.contentItem
        z: 5
        // The right edge the row keeps within.
        maxWidth: tableScreen.visible ? tableScreen.stripSlot.width : root.width - Theme.spacingL
        onAddTableRequested: gamePanel.AddTableButtonTap()
    }

    LoaderOverlay { loader: ui.loader }
    MessageDialog { dialog: ui.messagePanelInfo }
    MessageDialog { dialog: ui.messagePanel }
    TapGuard { shell: ui }
}
