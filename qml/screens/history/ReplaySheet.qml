import QtQuick
import Quillmark.History as History

// The replay sheet of one game, scrollable: the header, the players with their cards, the
// winners, then one section per street with its colour bar, its actions and its community
// cards. "Replay on the table" steps through the same game on a table.
Rectangle {
    id: root
    required property History.FullGameHistoryPanel sheet
    anchors.fill: parent
    visible: sheet.shown
    color: Theme.scrim
    z: 70

    MouseArea { anchors.fill: parent }

    Connections {
        target: root.sheet
        function onScrollToTop() { flick.contentY = 0 }
    }

    component SectionTitle: Text {
        color: Theme.accent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLabel
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Panel {
        id: card
        objectName: "replaySheet"
        accessibleName: qsTr("Hand replay")
        anchors.fill: parent
        anchors.margins: Theme.spacingL

        Item {
            id: top
            width: parent.width
            height: header.implicitHeight
            Column {
                id: header
                width: parent.width - buttons.width - Theme.spacingM
                spacing: 2
                Text {
                    objectName: "replayHeader1"
                    width: parent.width
                    text: root.sheet.txtHeader1
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                }
                Text {
                    objectName: "replayHeader2"
                    width: parent.width
                    text: root.sheet.txtHeader2
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                spacing: Theme.spacingS
                PrimaryButton {
                    objectName: "replayOnTableButton"
                    visible: root.sheet.replayAvailable
                    width: 260
                    text: qsTr("Replay on the table")
                    onClicked: root.sheet.OnReplayOnTableButtonTap()
                }
                SecondaryButton {
                    objectName: "replayCloseButton"
                    text: qsTr("Close")
                    onClicked: root.sheet.ClosePanel()
                }
            }
        }

        Flickable {
            id: flick
            objectName: "replayScroll"
            anchors.top: top.bottom
            anchors.topMargin: Theme.spacingM
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body
                width: flick.width
                spacing: Theme.spacingM

                // Players with their cards, and the winners.
                Row {
                    width: parent.width
                    spacing: Theme.spacingL
                    Column {
                        width: (parent.width - Theme.spacingL) / 2
                        spacing: Theme.spacingXs
                        SectionTitle { text: qsTr("Players") }
                        Repeater {
                            model: root.sheet.players
                            Row {
                                required property string txtPlayerName
                                required property list<string> cardSources
                                spacing: Theme.spacingM
                                Text {
                                    width: 180
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.txtPlayerName
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: Theme.textPrimary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontBody
                                }
                                HistoryCards { sources: parent.cardSources; accessibleName: parent.txtPlayerName }
                            }
                        }
                    }
                    Column {
                        objectName: "replayWinners"
                        visible: root.sheet.winnersShown
                        width: (parent.width - Theme.spacingL) / 2
                        spacing: Theme.spacingXs
                        SectionTitle { text: qsTr("Winners") }
                        Repeater {
                            model: root.sheet.winners
                            Row {
                                required property string txtPlayerName
                                required property string txtWinningAmount
                                required property list<string> cardSources
                                spacing: Theme.spacingM
                                Text {
                                    width: 140
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.txtPlayerName
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: Theme.textPrimary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontBody
                                }
                                Text {
                                    width: 80
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.txtWinningAmount
                                    color: Theme.accent
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontBody
                                    font.bold: true
                                }
                                HistoryCards { sources: parent.cardSources; accessibleName: qsTr("Winning hand") }
                            }
                        }
                    }
                }

                StreetView { width: body.width; section: root.sheet.transPreFlop; objectName: "streetPreFlop" }
                StreetView { width: body.width; section: root.sheet.transFlop; objectName: "streetFlop" }
                StreetView { width: body.width; section: root.sheet.transTurn; objectName: "streetTurn" }
                StreetView { width: body.width; section: root.sheet.transRiver; objectName: "streetRiver" }
                StreetView { width: body.width; section: root.sheet.transShowDown; objectName: "streetShowDown" }
            }
        }
    }
}
