import QtQuick
import Quillmark.Lobby as Lobby

// The player's running games: one row per table with its number and a Join button.
Item {
    id: root
    required property Lobby.RunningGames games
    visible: games.popupVisible
    anchors.fill: parent
    z: 40

    Rectangle { anchors.fill: parent; color: Theme.scrim }
    MouseArea { anchors.fill: parent; onClicked: root.games.TournamentPopupCall(false) }

    Panel {
        accessibleRole: Accessible.Dialog
        accessibleName: qsTr("Running games")
        anchors.centerIn: parent
        width: 560
        height: 440

        Text {
            id: title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: qsTr("Running games")
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        ListView {
            anchors.top: title.bottom
            anchors.topMargin: Theme.spacingM
            anchors.bottom: close.top
            anchors.bottomMargin: Theme.spacingM
            width: parent.width
            clip: true
            spacing: Theme.spacingS
            model: root.games
            delegate: Rectangle {
                id: row
                required property int index
                required property string tableNumber
                required property string tableType
                // The list's model is the presenter the Join goes to.
                readonly property Lobby.RunningGames games: ListView.view.model as Lobby.RunningGames
                Accessible.role: Accessible.ListItem
                Accessible.name: qsTr("Table %1").arg(tableNumber)
                width: ListView.view.width
                height: 64
                radius: Theme.radiusM
                color: Theme.panelRaised
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.spacingM
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Table %1").arg(row.tableNumber)
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLabel
                    font.bold: true
                }
                PrimaryButton {
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacingS
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 120
                    implicitHeight: 46
                    text: qsTr("Join")
                    onClicked: row.games.JoinButtonTap(row.index)
                }
            }
        }
        SecondaryButton {
            id: close
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Close")
            onClicked: root.games.TournamentPopupCall(false)
        }
    }
}
