import QtQuick
import Quillmark.Shell as Shell
import Quillmark.Lobby as Lobby

// The lobby: header, tabs, filters and the cash-table list, drawn on a 1280x720 landscape stage
// that scales to the window. Everything it shows comes from the LobbyPanel presenter given as
// `lobby`; taps go back to it. `shell` (the UIManager) holds the player's picture and currency.
Item {
    id: root
    required property Lobby.LobbyPanel lobby
    required property Shell.UIManager shell
    // Where the content panels (account, news, settings, My Tourneys) and the tournament tabs'
    // lists are placed by their own screens.
    property alias contentArea: contentArea
    property alias tournamentArea: tournamentArea
    // For screenshots and tests: the filter bar and the menu.
    property alias filterBar: filterBar
    property alias menu: menu

    width: 1280
    height: 720
    visible: lobby.shown

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.feltLight }
            GradientStop { position: 0.55; color: Theme.felt }
            GradientStop { position: 1.0; color: Theme.feltDark }
        }
    }

    Item {
        id: stage
        width: 1280
        height: 720
        anchors.centerIn: parent
        scale: Math.min(root.width / width, root.height / height)

        // A soft vignette so the felt reads as a table top.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#40000000" }
                GradientStop { position: 0.5; color: "#00000000" }
                GradientStop { position: 1.0; color: "#40000000" }
            }
        }

        LobbyHeader {
            id: header
            width: parent.width
            lobby: root.lobby
            shell: root.shell
            onMenuRequested: menu.open = !menu.open
        }

        Item {
            id: listPage
            visible: root.lobby.tableListVisible
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingL

            LobbyTabs {
                id: tabs
                lobby: root.lobby
            }

            RunningGameNotice {
                anchors.right: parent.right
                anchors.verticalCenter: tabs.verticalCenter
                games: root.lobby.runningGames
            }

            FilterBar {
                id: filterBar
                z: 5
                anchors.top: tabs.bottom
                anchors.topMargin: Theme.spacingM
                lobby: root.lobby
            }

            Panel {
                id: listPanel
                anchors.top: filterBar.bottom
                anchors.topMargin: Theme.spacingM
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                padding: Theme.spacingS
                color: "#d9101a16"

                Item {
                    id: cashTab
                    anchors.fill: parent
                    visible: root.lobby.SelectedGames === 0

                    Row {
                        id: headings
                        x: Theme.spacingL
                        height: 34
                        Repeater {
                            model: [[qsTr("Table"), 340], [qsTr("Game"), 190], [qsTr("Blinds"), 170],
                                    [qsTr("Players"), 130], [qsTr("Min buy-in"), 150]]
                            Text {
                                required property var modelData
                                width: modelData[1]
                                height: 34
                                Accessible.role: Accessible.ColumnHeader
                                Accessible.name: text
                                verticalAlignment: Text.AlignVCenter
                                text: modelData[0]
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                                font.capitalization: Font.AllUppercase
                                font.letterSpacing: 1.5
                            }
                        }
                    }

                    CashTableList {
                        id: cashList
                        lobby: root.lobby
                        anchors.top: headings.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                    }

                    Text {
                        anchors.centerIn: parent
                        visible: cashList.count === 0
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: qsTr("No tables match these filters")
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontLabel
                    }
                }

                Item {
                    id: tournamentArea
                    anchors.fill: parent
                    visible: root.lobby.SelectedGames !== 0
                }
            }
        }

        Panel {
            id: contentPanel
            accessibleName: root.lobby.txtContentTitle
            visible: !root.lobby.tableListVisible
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacingL

            Text {
                id: contentTitle
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: root.lobby.txtContentTitle
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            Item {
                id: contentArea
                anchors.top: contentTitle.bottom
                anchors.topMargin: Theme.spacingM
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }

        LobbyMenu {
            id: menu
            lobby: root.lobby
        }

        RunningGamesPopup {
            games: root.lobby.runningGames
        }

        PasswordDialog {
            popup: root.lobby.passwordPopup
        }
    }
}
