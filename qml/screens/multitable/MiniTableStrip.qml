import QtQuick
import Quillmark.Multitable as Multitable

// The row of mini tables over the table screen and the lobby: one tile per table the player
// is at, then the add-table button. Everything shown comes from the multi-table manager given
// as `manager`; taps go back to it (a tile) or out as a signal (the button).
// The row keeps within `maxWidth`: with more tiles than fit, it scrolls sideways, and a tile
// whose turn it is scrolls into view.
Item {
    id: strip

    required property Multitable.TableManager manager
    property real maxWidth: 400
    // The "+" button was tapped; the screen layout decides what it opens.
    signal addTableRequested()

    visible: manager.panelShown
    x: manager.offsetX
    y: manager.offsetY
    width: Math.min(row.width, Math.max(0, maxWidth - x))
    height: row.height
    implicitWidth: width
    implicitHeight: height
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Your tables")

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: row.width
        contentHeight: row.height
        flickableDirection: Flickable.HorizontalFlick
        interactive: contentWidth > width
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds

        MiniTableRow {
            id: row
            objectName: "miniTableRow"
            view: flick
            padding: 6
            spacing: Theme.spacingS

            Repeater {
                model: strip.manager.tiles
                delegate: MiniTableTile {
                    id: tileView
                    required property Multitable.MiniTable modelData
                    tile: modelData
                    // A turn waiting at a table out of sight brings its tile into view.
                    onTurnStarted: (tileView.parent as MiniTableRow).reveal(tileView)
                }
            }

            Item {
                id: addButton
                objectName: "addTableButton"
                width: 52
                height: 70
                visible: strip.manager.addTableButtonShown
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Add a table")
                Accessible.onPressAction: strip.addTableRequested()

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
}
