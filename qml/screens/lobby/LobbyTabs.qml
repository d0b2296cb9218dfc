import QtQuick
import Quillmark.Lobby as Lobby

// The three list tabs. The selected one is the presenter's SelectedGames.
Row {
    id: root
    required property Lobby.LobbyPanel lobby
    spacing: Theme.spacingS

    Tab {
        text: qsTr("Cash Tables")
        selected: root.lobby.SelectedGames === 0
        onChosen: root.lobby.OnCashGameButtonTap()
    }
    Tab {
        text: qsTr("Tournaments")
        selected: root.lobby.SelectedGames === 1
        onChosen: root.lobby.OnTournamentsButtonTap()
    }
    Tab {
        text: qsTr("Sit & Go")
        selected: root.lobby.SelectedGames === 2
        onChosen: root.lobby.OnSitNGoButtonTap()
    }

    component Tab: Item {
        id: tab
        property string text
        property bool selected: false
        signal chosen()

        width: 200
        height: 52
        Accessible.role: Accessible.PageTab
        Accessible.name: text
        Accessible.selectable: true
        Accessible.selected: selected
        Accessible.onPressAction: tab.chosen()
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusM
            color: tab.selected ? Theme.accent : (tabArea.pressed ? Theme.panelRaised : "#66000000")
            border.width: tab.selected ? 0 : 1
            border.color: Theme.panelBorder
        }
        Text {
            anchors.centerIn: parent
            text: tab.text
            color: tab.selected ? Theme.textOnAccent : Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        MouseArea {
            id: tabArea
            anchors.fill: parent
            onClicked: tab.chosen()
        }
    }
}
