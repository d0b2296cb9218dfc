import QtQuick
import Quillmark.Account as Account

// The statistics tab: the player's game counts and rank, and the leaderboard, one at a time.
Item {
    id: root
    required property Account.StatisticsPanel statistics
    visible: statistics.shown

    Row {
        id: tabs
        spacing: Theme.spacingS
        AccountTabButton {
            objectName: "countsTab"
            text: qsTr("My games")
            selected: root.statistics.selectedTab === 0
            onChosen: root.statistics.CountsTabButtonTap()
        }
        AccountTabButton {
            objectName: "leaderboardTab"
            text: qsTr("Leaderboard")
            selected: root.statistics.selectedTab === 1
            onChosen: root.statistics.LeaderboardTabButtonTap()
        }
    }

    Row {
        id: counters
        visible: root.statistics.selectedTab === 0
        anchors.top: tabs.bottom
        anchors.topMargin: Theme.spacingXl
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacingL
        Repeater {
            model: [[qsTr("Games played"), root.statistics.gamePlayed], [qsTr("Won"), root.statistics.won],
                    [qsTr("Lost"), root.statistics.lost], [qsTr("Rank"), root.statistics.rank]]
            Rectangle {
                id: counter
                required property var modelData
                width: 250
                height: 150
                radius: Theme.radiusL
                color: Theme.panelRaised
                border.width: 1
                border.color: Theme.panelBorder
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData[0] + ": " + modelData[1]
                Column {
                    anchors.centerIn: parent
                    spacing: Theme.spacingS
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: String(counter.modelData[1])
                        color: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontDisplay
                        font.bold: true
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: counter.modelData[0]
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.capitalization: Font.AllUppercase
                    }
                }
            }
        }
    }

    Item {
        visible: root.statistics.selectedTab === 1
        anchors.top: tabs.bottom
        anchors.topMargin: Theme.spacingM
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AccountListHeadings {
            id: headings
            columns: [[qsTr("Position"), 160], [qsTr("Player"), 520], [qsTr("Winnings"), 260]]
        }
        ListView {
            id: board
            anchors.top: headings.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Leaderboard")
            model: root.statistics.leaderboard
            delegate: Rectangle {
                id: boardRow
                required property int index
                required property string txtPosition
                required property string txtPlayer
                required property string txtAmount
                objectName: "leaderboardRow"
                width: ListView.view.width
                height: 48
                color: index % 2 ? "#1a2a23" : "#14221c"
                radius: Theme.radiusS
                Accessible.role: Accessible.ListItem
                Accessible.name: qsTr("%1. %2, %3").arg(txtPosition).arg(txtPlayer).arg(txtAmount)
                Row {
                    x: Theme.spacingL
                    anchors.verticalCenter: parent.verticalCenter
                    AccountCell { width: 160; text: boardRow.txtPosition; bold: true }
                    AccountCell { width: 520; text: boardRow.txtPlayer }
                    AccountCell { width: 260; text: boardRow.txtAmount; color: Theme.accent }
                }
            }
        }
        Text {
            anchors.centerIn: board
            visible: board.count === 0
            text: qsTr("No hands played yet")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLabel
        }
    }
}
