import QtQuick
import "../../components"

// The row of mini tables over the table screen and the lobby: one tile per table the player
// is at, then the add-table button. Everything shown comes from the multi-table manager, the
// context property `tableManager`; taps go back to it (a tile) or out as a signal (the button).
Item {
    id: strip

    readonly property var manager: tableManager
    // The "+" button was tapped; the screen layout decides what it opens.
    signal addTableRequested()

    visible: manager.panelShown
    implicitWidth: row.x + row.width
    implicitHeight: row.height

    Row {
        id: row
        objectName: "miniTableRow"
        x: strip.manager.offsetX
        padding: 6
        spacing: Theme.spacingS

        Repeater {
            model: strip.manager.tiles
            delegate: MiniTableTile {
                required property var modelData
                tile: modelData
            }
        }

        Item {
            id: addButton
            objectName: "addTableButton"
            width: 52
            height: 70
            visible: strip.manager.addTableButtonShown

            Rectangle {
                anchors.centerIn: parent
                width: 42
                height: 42
                radius: 21
                color: addArea.pressed ? Theme.accentPressed : Theme.accent
                border.color: Theme.feltDark
                border.width: 2

                Text {
                    anchors.centerIn: parent
                    text: "+"
                    color: Theme.textOnAccent
                    font.pixelSize: 28
                    font.bold: true
                }
            }

            MouseArea {
                id: addArea
                anchors.fill: parent
                onClicked: strip.addTableRequested()
            }
        }
    }
}
