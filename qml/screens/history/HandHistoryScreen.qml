import QtQuick
import Quillmark.History as History

// The hand-history list: the player's past games a page at a time, each with its date, table,
// own cards, the winning hand and the amount won; tapping a game opens its replay sheet.
Rectangle {
    id: root
    required property History.GameHandHistoryPanel panel
    anchors.fill: parent
    visible: panel.shown
    color: Theme.feltDark
    z: 60

    // Taps do not reach the screens below.
    MouseArea { anchors.fill: parent }

    Connections {
        target: root.panel
        function onScrollToTop() { list.positionViewAtBeginning() }
    }

    Panel {
        anchors.fill: parent
        anchors.margins: Theme.spacingL
        accessibleName: qsTr("Hand History")

        Item {
            id: header
            width: parent.width
            height: Theme.controlHeight
            SecondaryButton {
                objectName: "historyBackButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Back")
                onClicked: root.panel.OnHistoryBackButtonTap()
            }
            Text {
                anchors.centerIn: parent
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: qsTr("Hand History")
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
        }

        // Column headings.
        Row {
            id: headings
            anchors.top: header.bottom
            anchors.topMargin: Theme.spacingS
            x: Theme.spacingM
            spacing: Theme.spacingM
            Repeater {
                model: [[qsTr("Date"), 250], [qsTr("Table"), 250], [qsTr("Your cards"), 200], [qsTr("Winning hand"), 260], [qsTr("Won"), 120]]
                Text {
                    required property var modelData
                    width: modelData[1]
                    text: modelData[0]
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption
                }
            }
        }

        ListView {
            id: list
            objectName: "historyList"
            anchors.top: headings.bottom
            anchors.topMargin: Theme.spacingXs
            anchors.bottom: pageBar.top
            anchors.bottomMargin: Theme.spacingS
            width: parent.width
            clip: true
            spacing: 4
            model: root.panel.historyObjectList
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Past games")

            delegate: Rectangle {
                id: entry
                required property int index
                required property History.HistoryRowObject row
                required property string txtDateAndTime
                required property string txtGameName
                required property string txtWinningAmount
                required property list<string> playerCardSources
                required property list<string> bestCardSources
                objectName: "historyRow" + index
                width: ListView.view.width
                height: 66
                radius: Theme.radiusS
                color: index % 2 === 0 ? Theme.panelRaised : Theme.panel
                border.width: 1
                border.color: Theme.panelBorder
                Accessible.role: Accessible.Button
                Accessible.name: txtGameName + ", " + txtDateAndTime
                Accessible.onPressAction: entry.row.OpenFullGameHistory()

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: Theme.spacingM
                    spacing: Theme.spacingM
                    Text {
                        width: 250
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.txtDateAndTime
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                    }
                    Text {
                        width: 250
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.txtGameName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBody
                        font.bold: true
                    }
                    Item {
                        width: 200
                        height: 50
                        HistoryCards {
                            anchors.verticalCenter: parent.verticalCenter
                            sources: entry.playerCardSources
                            accessibleName: qsTr("Your cards")
                        }
                    }
                    Item {
                        width: 260
                        height: 50
                        HistoryCards {
                            anchors.verticalCenter: parent.verticalCenter
                            sources: entry.bestCardSources
                            accessibleName: qsTr("Winning hand")
                        }
                    }
                    Text {
                        objectName: "historyRowAmount"
                        width: 120
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.txtWinningAmount.length > 0 ? entry.txtWinningAmount : "-"
                        textFormat: Text.PlainText
                        color: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontLabel
                        font.bold: true
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: entry.row.OpenFullGameHistory()
                }
            }

            Text {
                anchors.centerIn: parent
                visible: list.count === 0 && root.panel.paginationPanel.shown
                text: qsTr("No games played yet")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLabel
            }
        }

        PageBar {
            id: pageBar
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            bar: root.panel.paginationPanel
        }
    }
}
