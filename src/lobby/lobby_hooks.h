#pragma once
// What the lobby asks of the parts of the app it does not own. The app's wiring fills these;
// an empty hook means "that part is not there" and is skipped (or answers "nothing").
#include "core/records/room.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <functional>

// Outcome of one device location fix.
enum class LocationResult {
    Ok,       // a fix is available: latitude and longitude are set
    TimedOut, // the service was still initialising after its 20 one-second waits
    Failed,   // the service reported a failure
};

struct LobbyPanelHooks {
    // The table screen takes the room: GamePanel.SetRoomDataAndPlay(room). Poker.TableId is
    // already set to the room's id when it is called.
    std::function<void(const RoomsListing::Room& room)> enterTable;

    // Multi-table manager: the rooms being played (playingTableList), the table limit
    // (maxTableLimit), adding a running room as a mini table, removing every mini table, and
    // placing the tile strip for the lobby (left offset in logical units; add-table hidden).
    std::function<QStringList()> playingTables;
    std::function<int()> maxTableLimit;
    std::function<void(const RoomsListing::Room& room)> addMiniTable;
    std::function<void()> removeAllMiniTables;
    std::function<void(double left, double top)> placeMiniTableStrip;

    // Device location: whether the player has the location service switched on, and one fix.
    // requestLocation starts the service, waits for it (up to 20 one-second waits on the
    // shared clock), stops it, and calls `done` exactly once.
    std::function<bool()> locationServiceEnabled;
    std::function<void(std::function<void(double latitude, double longitude, LocationResult)> done)>
        requestLocation;
    // Stores a validated fix as the shell's last known location (locationCordinates).
    std::function<void(double latitude, double longitude)> storeLocation;

    // Tournament tabs: their list answers (tab 1 scheduled, 2 Sit-n-Go), and dropping their rows.
    std::function<void(int tab, const QJsonArray& ack)> tournamentListReceived;
    std::function<void()> clearTournamentRows;
    // The tournament details screen opened over the list, and closing it.
    std::function<bool()> tournamentDetailsOpen;
    std::function<void()> closeTournamentDetails;

    // The device's local date and time (header date and clock); the system clock when empty.
    std::function<QDateTime()> currentTime;

    // Writes the save file (SaveLoad::SaveGame) after the game-selection logout cleared it.
    std::function<void()> saveGame;
};
