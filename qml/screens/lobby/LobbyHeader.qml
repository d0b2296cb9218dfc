import QtQuick
import Quillmark.Shell as Shell
import Quillmark.Lobby as Lobby

// The lobby's top bar: avatar, name and chips on the left, date and clock in the middle, the
// running-games, menu and logout buttons on the right. Taps are forwarded to the presenter.
Rectangle {
    id: root
    required property Lobby.LobbyPanel lobby
    required property Shell.UIManager shell
    signal menuRequested()

    height: 96
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#0b2218" }
        GradientStop { position: 1.0; color: "#0f2d20" }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: Theme.accent; opacity: 0.55 }

    // Player: avatar, name, chip balance.
    Row {
        id: player
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingM

        ProfilePicture { shell: root.shell; name: root.lobby.txtUsername }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingXs
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: root.lobby.txtUsername
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLabel + 2
                font.bold: true
                width: Math.min(implicitWidth, 260)
                elide: Text.ElideRight
            }
            Rectangle {
                height: 32
                width: chipsRow.implicitWidth + 2 * Theme.spacingM
                radius: 16
                color: "#66000000"
                border.width: 1
                border.color: Theme.panelBorder
                Row {
                    id: chipsRow
                    anchors.centerIn: parent
                    spacing: Theme.spacingS
                    CurrencyIcon {
                        shell: root.shell
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("%1 chips").arg(text)
                        text: root.lobby.txtChips
                        color: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.bold: true
                    }
                }
            }
        }
    }

    // Today's date with the running clock.
    Column {
        visible: root.lobby.tableListVisible
        anchors.centerIn: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.Clock
            Accessible.name: text
            text: root.lobby.txtClock
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: root.lobby.txtDate
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontCaption
            font.letterSpacing: 1
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingS

        SecondaryButton {
            visible: root.lobby.homeButtonVisible
            text: qsTr("Home")
            implicitWidth: 110
            onClicked: root.lobby.HomeButtonTap()
        }
        SecondaryButton {
            text: qsTr("My Games")
            implicitWidth: 150
            onClicked: root.lobby.runningGames.RefreshRunningTable(true)
        }
        SecondaryButton {
            text: qsTr("Menu")
            implicitWidth: 110
            onClicked: root.menuRequested()
        }
        SecondaryButton {
            text: qsTr("Logout")
            implicitWidth: 120
            textColor: Theme.error
            onClicked: root.lobby.LogOutButtonTap()
        }
    }
}
