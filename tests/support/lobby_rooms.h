#pragma once
// A list of cash rooms as a lobby answer brings them: `count` no-limit tables at 1/2, the i-th
// called "Table i" with i mod 9 of its 9 seats taken. For tests and benchmarks that fill the
// lobby's rows without a server.
#include "core/records/room.h"

#include <QList>

namespace qm::test {

inline QList<RoomsListing::Room> CashRooms(int count)
{
    QList<RoomsListing::Room> rooms;
    rooms.reserve(count);
    for (int i = 0; i < count; ++i) {
        RoomsListing::Room r;
        r.roomId = QStringLiteral("R%1").arg(i);
        r.roomName = QStringLiteral("Table %1").arg(i);
        r.stake = QStringLiteral("1/2");
        r.type = QStringLiteral("no_limit");
        r.playerCount = i % 9;
        r.maxPlayers = 9;
        r.minBuyIn = 40;
        rooms << r;
    }
    return rooms;
}

} // namespace qm::test
