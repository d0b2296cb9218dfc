import QtQuick
import "../../components"

// The three list tabs. The selected one is the presenter's SelectedGames.
Row {
    id: root
    property var lobby
    spacing: Theme.spacingS

    Repeater {
        model: [qsTr("Cash Tables"), qsTr("Tournaments"), qsTr("Sit & Go")]
        Item {
            id: tab
            readonly property bool selected: root.lobby && root.lobby.SelectedGames === index
            function choose() {
                if (index === 0) root.lobby.OnCashGameButtonTap()
                else if (index === 1) root.lobby.OnTournamentsButtonTap()
                else root.lobby.OnSitNGoButtonTap()
            }
            width: 200
            height: 52
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData
            Accessible.selectable: true
            Accessible.selected: selected
            Accessible.onPressAction: choose()
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusM
                color: parent.selected ? Theme.accent : (tabArea.pressed ? Theme.panelRaised : "#66000000")
                border.width: parent.selected ? 0 : 1
                border.color: Theme.panelBorder
            }
            Text {
                anchors.centerIn: parent
                text: modelData
                color: parent.selected ? Theme.textOnAccent : Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                font.bold: true
            }
            MouseArea {
                id: tabArea
                anchors.fill: parent
                onClicked: tab.choose()
            }
        }
    }
}
