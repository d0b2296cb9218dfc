import QtQuick
import Quillmark.Views
import Quillmark.Table as Table

// Hosts the table screen the way the app's window does, with the presenter given as the
// required property `gamePanel`.
Item {
    id: root
    required property Table.GamePanel gamePanel
    property alias screen: screen
    TableScreen {
        id: screen
        panel: root.gamePanel
    }
}
