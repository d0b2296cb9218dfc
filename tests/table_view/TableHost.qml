import QtQuick
import "../../qml/screens/table"

// Hosts the table screen the way the app's window does, with the presenter given as the
// context property `gamePanel`.
Item {
    property alias screen: screen
    TableScreen {
        id: screen
        panel: gamePanel
    }
}
