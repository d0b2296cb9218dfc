import QtQuick
import QtQuick.Window
import "screens"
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

    LoaderOverlay { loader: ui.loader }
    MessageDialog { dialog: ui.messagePanelInfo }
    MessageDialog { dialog: ui.messagePanel }
}
