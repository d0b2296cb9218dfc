import QtQuick
import Quillmark.Lobby as Lobby

// The list filters. Which ones show depends on the tab (presenter properties); each pick goes
// straight to the presenter, which sends the new list request.
Row {
    id: root
    required property Lobby.LobbyPanel lobby
    // Opens one filter's list by its name ("speed", "limit", "stakes", "seats", "game").
    function openFilter(name) {
        for (var i = 0; i < children.length; ++i)
            if (children[i].filterName !== undefined)
                children[i].open = children[i].filterName === name
    }
    function closeAll() { openFilter("") }
    spacing: Theme.spacingS

    FilterDropdown {
        property string filterName: "speed"
        visible: root.lobby.speedFilterVisible
        label: qsTr("Speed")
        options: root.lobby.speedOptions
        currentIndex: root.lobby.speedIndex
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.GameSpeedValueChanged(index)
    }
    FilterDropdown {
        property string filterName: "game"
        label: qsTr("Game")
        options: root.lobby.gameTypeOptions
        currentIndex: root.lobby.gameTypeIndex
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.PokerGameTypeValueChanged(index)
    }
    FilterDropdown {
        property string filterName: "limit"
        visible: root.lobby.limitFilterVisible
        label: qsTr("Limit")
        options: root.lobby.limitOptions
        currentIndex: root.lobby.limitIndex
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.LimitValueChanged(index)
    }
    FilterDropdown {
        property string filterName: "stakes"
        label: qsTr("Stakes")
        width: 190
        options: root.lobby.stakeOptions
        currentIndex: root.lobby.stakeIndex
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.StakeValueChanged(text)
    }
    FilterDropdown {
        property string filterName: "seats"
        visible: root.lobby.seatsFilterVisible
        label: qsTr("Seats")
        width: 130
        options: root.lobby.seatsOptions
        currentIndex: root.lobby.seatsIndex
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.playerPerTableValueChanged(text)
    }
}
