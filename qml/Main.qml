import QtQuick
import QtQuick.Window
import Quillmark.Shell as Shell
import Quillmark.Account as Account
import Quillmark.Lobby as Lobby
import Quillmark.Table as Table
import Quillmark.Multitable as Multitable
import Quillmark.History as History

// The app's one window: a phone held in landscape, 1280x720 logical pixels. The screens lie
// on top of each other and show themselves when their presenter is shown; the loader and the
// dialogs come last so they are drawn in front of everything.
//
// The screens a player passes through now and then (the server address, login, game selection,
// the account area, the hand history and its replays) are made by a Loader only while their
// presenter is shown, and let go when it hides: a hidden screen would keep its items, bindings
// and drawn pieces in memory for nothing. The Loader keeps the screen's file and its presenters
// (the screen's required properties), and makes it again from them when it is shown again;
// what a screen shows lives in its presenters, so it shows what it showed before. The lobby is
// made the same way. The table screen, which the tiles of the tables being played follow, is
// made in the background from the start and stays made.
//
// The presenters are the window's initial properties, set by the app (AppContext::ExposeTo)
// before the window is made; every screen gets its own from here.
Window {
    id: root
    required property Shell.UIManager ui
    required property Shell.HomePanel serverAddressPanel
    required property Account.LoginRegisterPanel loginRegisterPanel
    required property Lobby.GameSelectionPanel gameSelectionPanel
    required property Lobby.LobbyPanel lobbyPanel
    required property Table.GamePanel gamePanel
    required property Table.TableHand tableHand
    required property Table.BetPanel betPanel
    required property Table.PreBetButtonsPanel preBetPanel
    required property Table.TableChat tableChat
    required property Table.TableExtras tableExtras
    required property Multitable.TableManager tableManager
    required property Account.MyAccountPanel accountPanel
    required property Account.NewsPanel newsPanel
    required property Account.SettingsPanel settingsPanel
    required property Account.PictureFileDialog pictureDialog
    required property History.GameHandHistoryPanel handHistoryPanel
    required property History.FullGameHistoryPanel fullGameHistoryPanel
    required property Table.PreviousHandButton previousHandButton

    // Where the lobby places the account area's panels, while the lobby is made.
    readonly property Item lobbyContentArea: (lobbyLoader.item as LobbyScreen)?.contentArea ?? null

    width: 1280
    height: 720
    visible: true
    title: "Quillmark Poker"
    color: Theme.feltDark

    Loader {
        anchors.fill: parent
        active: root.serverAddressPanel.shown
        Component.onCompleted: setSource("ServerAddressScreen.qml", { panel: root.serverAddressPanel })
    }
    Loader {
        anchors.fill: parent
        active: root.loginRegisterPanel.shown
        // The login screen takes the keys (the back key) while it is shown.
        focus: active
        Component.onCompleted: setSource("LoginScreen.qml", { panel: root.loginRegisterPanel })
    }
    Loader {
        anchors.fill: parent
        active: root.gameSelectionPanel.shown
        Component.onCompleted: setSource("GameSelectionScreen.qml", { panel: root.gameSelectionPanel, shell: root.ui })
    }
    // The lobby is made only while it is shown as well: behind a table it would keep its items
    // and drawn pieces for nothing. Its presenter lets its rows go and goes back to the cash tab
    // whenever it hides (the list is asked for again when it shows), and keeps the filters, so
    // the lobby made again shows what the kept one showed.
    Loader {
        id: lobbyLoader
        anchors.fill: parent
        active: root.lobbyPanel.shown
        // An account dialog dims everything, the row of mini tables over the lobby included.
        z: root.accountPanel.profile.dialogOpen ? 6 : 0
        Component.onCompleted: setSource("LobbyScreen.qml", { lobby: root.lobbyPanel, shell: root.ui })
    }
    // The account area's panels, in the lobby's content area as its menu opens them (the lobby
    // closes them when it hides).
    Loader {
        parent: root.lobbyContentArea
        anchors.fill: parent
        active: root.accountPanel.shown && parent !== null
        Component.onCompleted: setSource("AccountPanel.qml", { panel: root.accountPanel, pictureDialog: root.pictureDialog })
    }
    Loader {
        parent: root.lobbyContentArea
        anchors.fill: parent
        active: root.newsPanel.shown && parent !== null
        Component.onCompleted: setSource("NewsScreen.qml", { panel: root.newsPanel })
    }
    Loader {
        parent: root.lobbyContentArea
        anchors.fill: parent
        active: root.settingsPanel.shown && parent !== null
        Component.onCompleted: setSource("SettingsScreen.qml", { panel: root.settingsPanel })
    }

    // The table screen is made in the background from the start (an asynchronous Loader,
    // incubated in slices between frames) and kept from then on. It is the biggest part of the
    // window: made in one go with it, it held the login form's first frame back by well over a
    // hundred milliseconds. Everything it draws lives in its presenters, so a screen finished
    // after a table has opened shows that table as it stands.
    readonly property PlayingTable tableScreen: tableLoader.item as PlayingTable
    // Every part of the window is made (for tools and tests that look at the table screen).
    readonly property bool complete: tableLoader.status === Loader.Ready
    Loader {
        id: tableLoader
        anchors.fill: parent
        asynchronous: true
        Component.onCompleted: setSource("PlayingTable.qml", {
            panel: root.gamePanel, chat: root.tableChat, extras: root.tableExtras,
            hand: root.tableHand, betPanel: root.betPanel, preBetPanel: root.preBetPanel,
            previousHandButton: root.previousHandButton
        })
    }

    // The tiles of the tables being played: in the table screen's top left corner (scaled with
    // the table, under its dialogs) while it is shown, over the lobby otherwise. The add-table
    // button goes back to the lobby to pick another table; the seat stays.
    MiniTableStrip {
        parent: root.tableScreen?.visible ? root.tableScreen.stripSlot : root.contentItem
        z: 5
        manager: root.tableManager
        // The right edge the row keeps within.
        maxWidth: root.tableScreen?.visible ? root.tableScreen.stripSlot.width : root.width - Theme.spacingL
        onAddTableRequested: root.gamePanel.AddTableButtonTap()
    }

    // The hand history over the lobby (opened from its menu), its replay sheet (also opened by
    // the table's previous-hand button) and the sheet's replay on a table.
    Loader {
        anchors.fill: parent
        z: 60
        active: root.handHistoryPanel.shown
        Component.onCompleted: setSource("HandHistoryScreen.qml", { panel: root.handHistoryPanel })
    }
    Loader {
        anchors.fill: parent
        z: 70
        active: root.fullGameHistoryPanel.shown
        Component.onCompleted: setSource("ReplaySheet.qml", { sheet: root.fullGameHistoryPanel })
    }
    Loader {
        anchors.fill: parent
        z: 80
        active: root.fullGameHistoryPanel.tableReplay.shown
        Component.onCompleted: setSource("TableReplay.qml", { replay: root.fullGameHistoryPanel.tableReplay })
    }

    LoaderOverlay { loader: root.ui.loader }
    MessageDialog { dialog: root.ui.messagePanelInfo }
    MessageDialog { dialog: root.ui.messagePanel }
    TapGuard { shell: root.ui }
}
