import QtQuick
import Quillmark.History as History

// One street of the replay sheet: its title and community cards, then its actions, each with
// the street's colour bar, the player, the action in its colour, the bet and any cards.
Column {
    id: root
    required property History.StreetSection section
    visible: section.shown
    spacing: 3
    Accessible.role: Accessible.Grouping
    Accessible.name: section.txtTitle

    Row {
        spacing: Theme.spacingM
        Rectangle {
            width: 6
            height: 28
            radius: 3
            color: root.section.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.section.txtTitle
            color: root.section.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLabel
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        HistoryCards {
            anchors.verticalCenter: parent.verticalCenter
            sources: root.section.cardSources
            cardWidth: 30
            accessibleName: qsTr("Board")
        }
    }

    Repeater {
        model: root.section.events
        Rectangle {
            id: line
            required property int index
            required property color imgColorLine
            required property string txtPlayerName
            required property string txtPlayerAction
            required property color actionColor
            required property string txtBetAmount
            required property list<string> cardSources
            width: (parent as StreetView).width
            height: 40
            radius: 6
            color: index % 2 === 0 ? Theme.panelRaised : Theme.panel
            Accessible.role: Accessible.StaticText
            Accessible.name: txtPlayerName + " " + txtPlayerAction + " " + txtBetAmount
            Rectangle {
                width: 6
                height: parent.height
                radius: 3
                color: line.imgColorLine
            }
            Row {
                x: Theme.spacingM
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingM
                Text {
                    width: 200
                    text: line.txtPlayerName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
                Text {
                    width: 160
                    text: line.txtPlayerAction
                    color: line.actionColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                }
                Text {
                    width: 100
                    text: line.txtBetAmount
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }
                HistoryCards {
                    anchors.verticalCenter: parent.verticalCenter
                    sources: line.cardSources
                    cardWidth: 24
                }
            }
        }
    }
}
