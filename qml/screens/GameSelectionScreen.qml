import QtQuick
import Quillmark.Shell as Shell
import Quillmark.Lobby as Lobby

// The game picker before the lobby: three large cards (cash tables, tournaments, Sit & Go)
// under a header with the player's name and chips. Presenter: the GameSelectionPanel given as
// `panel`; `shell` (the UIManager) holds the player's picture and currency.
Item {
    id: root
    required property Lobby.GameSelectionPanel panel
    required property Shell.UIManager shell
    width: 1280
    height: 720
    visible: panel.shown

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.feltLight }
            GradientStop { position: 1.0; color: Theme.feltDark }
        }
    }

    Item {
        id: stage
        width: 1280
        height: 720
        anchors.centerIn: parent
        scale: Math.min(root.width / width, root.height / height)

        Rectangle {
            id: header
            width: parent.width
            height: 96
            color: "#0b2218"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: Theme.accent; opacity: 0.55 }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacingL
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingM
                ProfilePicture { shell: root.shell; name: root.panel.txtUsername }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Theme.spacingXs
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: root.panel.txtUsername
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontLabel + 2
                        font.bold: true
                    }
                    Row {
                        spacing: Theme.spacingS
                        CurrencyIcon {
                            shell: root.shell
                            width: 20
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: qsTr("%1 chips").arg(text)
                            text: root.panel.txtChips
                            color: Theme.accent
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                            font.bold: true
                        }
                    }
                }
            }
            SecondaryButton {
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingL
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 120
                text: qsTr("Logout")
                textColor: Theme.error
                onClicked: root.panel.LogOutButtonTap()
            }
        }

        Text {
            id: prompt
            anchors.top: header.bottom
            anchors.topMargin: Theme.spacingXl
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: qsTr("Choose your game")
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontHeadline
            font.bold: true
        }

        Row {
            anchors.top: prompt.bottom
            anchors.topMargin: Theme.spacingXl
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingL

            GameCard {
                title: qsTr("Cash Tables")
                line: qsTr("Sit down and play at any time")
                chips: 1
                onChosen: root.panel.OnCashGameButtonTap()
            }
            GameCard {
                title: qsTr("Tournaments")
                line: qsTr("Scheduled events, big prizes")
                chips: 2
                onChosen: root.panel.OnTournamentsButtonTap()
            }
            GameCard {
                title: qsTr("Sit & Go")
                line: qsTr("Starts as soon as the table is full")
                chips: 3
                onChosen: root.panel.OnSitNGoButtonTap()
            }
        }
    }

    // One game card: a stack of `chips` chips over its title and line; the whole card is the
    // button.
    component GameCard: Item {
        id: card
        property string title
        property string line
        property int chips: 1
        signal chosen()

        width: 360
        height: 380
        Accessible.role: Accessible.Button
        Accessible.name: title
        Accessible.description: line
        Accessible.onPressAction: card.chosen()
        Panel {
            anchors.fill: parent
            color: cardArea.pressed ? Theme.panelRaised : Theme.panel
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacingL
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: -18
                    Repeater {
                        model: card.chips
                        ChipIcon {
                            required property int index
                            width: 72
                            height: 72
                            color: ["#e8b84a", "#d9534f", "#4a90d9"][index]
                        }
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.title
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 300
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: card.line
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
            }
        }
        MouseArea {
            id: cardArea
            anchors.fill: parent
            onClicked: card.chosen()
        }
    }
}
