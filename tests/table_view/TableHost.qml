import QtQuick
import Quillmark.Views
import Quillmark.Table as Table

// Hosts the table screen the way the app's window does, with the presenter given as the
// required properties `gamePanel`, `tableChat` and `tableExtras`.
Item {
    id: root
    required property Table.GamePanel gamePanel
    required property Table.TableChat tableChat
    required property Table.TableExtras tableExtras
    property alias screen: screen
    TableScreen {
        id: screen
        panel: root.gamePanel
        chat: root.tableChat
        extras: root.tableExtras
    }
}
