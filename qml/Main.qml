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
        // The betting controls and the pre-actions share the bottom right corner of the table.
        // Both are scaled down to the corner's width when they are wider.
        BetPanel {
            parent: tableScreen.betPanelSlot
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            transformOrigin: Item.BottomRight
            scale: Math.min(1, parent.width / implicitWidth)
            panel: betPanel
        }
        PreBetPanel {
            parent: tableScreen.betPanelSlot
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            transformOrigin: Item.BottomRight
            scale: Math.min(1, parent.width / implicitWidth)
            panel: preBetPanel
        }
    }

    // The tiles of the tables being played, over the table screen and the lobby. The add-table
    // button goes back to the lobby to pick another table; the seat stays.
    MiniTableStrip {
        anchors.top: parent.top
        anchors.left: parent.left
        z: 5
        onAddTableRequested: gamePanel.AddTableButtonTap()
    }

    LoaderOverlay { loader: ui.loader }
    MessageDialog { dialog: ui.messagePanelInfo }
    MessageDialog { dialog: ui.messagePanel }
    TapGuard { shell: ui }
}
