#pragma once
// What the lobby needs of the parts of the app it does not own, as interfaces the compiler
// checks. Each says who answers it.
#include "core/records/room.h"

#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QStringList>

#include <functional>

// The tables being played and the one in front, as the lobby uses them: handing a room to the
// table screen, the rooms that have a mini table and their limit, adding a running room to the
// row, emptying the row, and placing the row over the lobby (add-table button hidden).
// Answered by the app over the table screen and the mini-table manager (src/app).
class LobbyTables {
public:
    virtual ~LobbyTables() = default;
    virtual void EnterTable(const RoomsListing::Room& room) = 0;
    virtual QStringList PlayingTables() const = 0;
    virtual int MaxTableLimit() const = 0;
    virtual void AddMiniTable(const RoomsListing::Room& room) = 0;
    virtual void RemoveAllMiniTables() = 0;
    virtual void PlaceMiniTableStrip(double left, double top) = 0;
};

// Outcome of one device location fix.
enum class LocationResult {
    Ok,       // a fix is available: latitude and longitude are set
    TimedOut, // the service was still initialising after its 20 one-second waits
    Failed,   // the service reported a failure
};

// The device's location for the lobby's location check: whether the player has the location
// service switched on, one fix, and storing a validated fix as the last known location.
// Answered by LobbyDeviceLocation (lobby_location.h) over the shell's location service.
class LobbyLocation {
public:
    using Done = std::function<void(double latitude, double longitude, LocationResult result)>;
    virtual ~LobbyLocation() = default;
    virtual bool Enabled() const = 0;
    // Starts the service, waits for it (up to 20 one-second waits on the shared clock, owned by
    // `owner`: they end when it hides), stops it, and calls `done` exactly once.
    virtual void Request(QObject* owner, Done done) = 0;
    virtual void Store(double latitude, double longitude) = 0;
};

// The tournament screens beside the lobby's tournament tabs: the tabs' list answers (tab 1
// scheduled, 2 Sit-n-Go), dropping their rows, and the details screen opened over the list.
// Every operation does nothing here: the lobby uses this class as it is until tournament
// screens override it.
class TournamentTabs {
public:
    virtual ~TournamentTabs() = default;
    virtual void ListReceived(int tab, const QJsonArray& ack)
    {
        (void)tab;
        (void)ack;
    }
    virtual void ClearRows() {}
    virtual bool DetailsOpen() const { return false; }
    virtual void CloseDetails() {}
};

// The device's local date and time (the header's date and clock): the system clock here;
// tests give a fixed time.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
};
