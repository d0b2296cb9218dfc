import QtQuick
import Quillmark.Lobby as Lobby

// The menu sheet that opens the content panels.
Item {
    id: root
    required property Lobby.LobbyPanel lobby
    property bool open: false
    visible: open
    anchors.fill: parent
    z: 45

    MouseArea { anchors.fill: parent; onClicked: root.open = false }

    Panel {
        accessibleRole: Accessible.PopupMenu
        accessibleName: qsTr("Menu")
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingL
        y: 100
        width: 300
        height: menuColumn.implicitHeight + 2 * padding
        padding: Theme.spacingM

        Column {
            id: menuColumn
            width: parent.width
            spacing: Theme.spacingS
            // Each entry closes the menu, then opens its panel.
            SecondaryButton {
                objectName: "menuMyAccount"
                width: menuColumn.width
                text: qsTr("My Account")
                onClicked: { root.open = false; root.lobby.MyaccountPanelButtonTap() }
            }
            SecondaryButton {
                objectName: "menuNews"
                width: menuColumn.width
                text: qsTr("News")
                onClicked: { root.open = false; root.lobby.PanelNewsButtonTap() }
            }
            SecondaryButton {
                objectName: "menuSettings"
                width: menuColumn.width
                text: qsTr("Settings")
                onClicked: { root.open = false; root.lobby.PanelSettingsButtonTap() }
            }
            SecondaryButton {
                width: menuColumn.width
                text: qsTr("My Tourneys")
                onClicked: { root.open = false; root.lobby.PanelMyTournaryButtonTap() }
            }
            // The hand history is the window's own screen, over the lobby.
            SecondaryButton {
                objectName: "handHistoryMenuEntry"
                width: menuColumn.width
                text: qsTr("Hand History")
                onClicked: { root.open = false; (root.Window.window as Main).handHistoryPanel.Show() }
            }
        }
    }
}
