import QtQuick
import Quillmark.Lobby as Lobby

// The cash tables, one CashTableRow per row of the presenter's list. A row's taps go to the
// presenter, which the row reaches through its list.
ListView {
    objectName: "cashTableList"
    required property Lobby.LobbyPanel lobby

    Accessible.role: Accessible.List
    Accessible.name: qsTr("Cash tables")
    clip: true
    model: lobby.cashRows
    boundsBehavior: Flickable.StopAtBounds
    delegate: CashTableRow {
        width: ListView.view.width
        lobby: (ListView.view as CashTableList).lobby
    }
}
