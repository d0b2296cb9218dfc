import QtQuick
import "../../components"

// The list filters. Which ones show depends on the tab (presenter properties); each pick goes
// straight to the presenter, which sends the new list request.
Row {
    id: root
    property var lobby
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
        visible: root.lobby && root.lobby.speedFilterVisible
        label: qsTr("Speed")
        options: root.lobby ? root.lobby.speedOptions : []
        currentIndex: root.lobby ? root.lobby.speedIndex : 0
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.GameSpeedValueChanged(index)
    }
    FilterDropdown {
        property string filterName: "game"
        label: qsTr("Game")
        options: root.lobby ? root.lobby.gameTypeOptions : []
        currentIndex: root.lobby ? root.lobby.gameTypeIndex : 0
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.PokerGameTypeValueChanged(index)
    }
    FilterDropdown {
        property string filterName: "limit"
        visible: root.lobby && root.lobby.limitFilterVisible
        label: qsTr("Limit")
        options: root.lobby ? root.lobby.limitOptions : []
        currentIndex: root.lobby ? root.lobby.limitIndex : 0
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.LimitValueChanged(index)
    }
    FilterDropdown {
        property string filterName: "stakes"
        label: qsTr("Stakes")
        width: 190
        options: root.lobby ? root.lobby.stakeOptions : []
        currentIndex: root.lobby ? root.lobby.stakeIndex : 0
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.StakeValueChanged(text)
    }
    FilterDropdown {
        property string filterName: "seats"
        visible: root.lobby && root.lobby.seatsFilterVisible
        label: qsTr("Seats")
        width: 130
        options: root.lobby ? root.lobby.seatsOptions : []
        currentIndex: root.lobby ? root.lobby.seatsIndex : 0
        onOpened: root.openFilter(filterName)
        onChosen: (index, text) => root.lobby.playerPerTableValueChanged(text)
    }
}
