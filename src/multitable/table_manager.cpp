/*
 * Keeps the row of table tiles and moves the table screen from one room to another. Tiles are
 * created as children of the manager, listed in tiles_, and on removal are unlisted, hidden and
 * deleted later from the event loop. A tap goes through OnTileTapped to SwitchGameTable, which
 * takes the touch lock and starts the Switch sequence; a request made under the lock is kept and
 * follows when the sequence ends. playingTableList_ holds the room ids in the same order as
 * tiles_, so additions, removals and renames must touch both.
 */
#include "multitable/table_manager.h"

#include <QPointer>

#include "core/constants.h"
#include "core/log.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <algorithm>


TableManager::TableManager(Scheduler& scheduler, Lobby& connection, SocketGamemanager& requests, UIManager& ui,
                           Wallet& wallet, TableInFront& table, TableSounds& sounds, QObject* parent)
    : QObject(parent), scheduler_(scheduler), connection_(connection), requests_(requests), ui_(ui), wallet_(wallet),
      table_(table), sounds_(sounds)
{
}

TableManager::~TableManager()
{
    // Cancelling a running switch destroys its Unlock, which calls SetTouchLock on this object, so
    // it has to happen here while the members still exist.
    scheduler_.CancelOwner(this);
    // Tiles are children; they are destroyed (and stop listening) with this object.
}

// Returns a copy of the list, so a caller can loop over it while tiles are removed; a removed tile
// is deleted only later, from the event loop.
QList<MiniTable*> TableManager::MiniTables() const
{
    return QList<MiniTable*>(tiles_.begin(), tiles_.end());
}

QList<QObject*> TableManager::tiles() const
{
    return QList<QObject*>(tiles_.begin(), tiles_.end());
}

void TableManager::SetMaxTableLimit(int limit)
{
    if (limit == maxTableLimit_)
        return;
    maxTableLimit_ = limit;
    emit changed();
}

QString TableManager::OwnPlayerId() const { return wallet_.OwnPlayerId(); }

// An empty room id is never in front, even when the table screen has no room either.
bool TableManager::IsTableInFront(const QString& roomId) const
{
    return table_.Shown() && !roomId.isEmpty() && roomId == table_.RoomId();
}

void TableManager::CallPlayer(MiniTable& tile)
{
    Log::Debug(QStringLiteral("Own turn at the table of the tile ") + tile.roomId());
    sounds_.Play(HandSound::Attention);
    sounds_.Vibrate();
}

// --- Tiles ---------------------------------------------------------------------------------------

void TableManager::AddMiniTable(const RoomsListing::Room& room)
{
    if (!panelShown_) {
        panelShown_ = true;
        emit changed();
    }
    // Neither the table limit nor an existing tile for the room is checked here; a caller that
    // cares asks first, for instance with IsMiniTableExists.
    playingTableList_.append(room.roomId);
    auto* tile = new MiniTable(*this, this);
    tile->SetMiniTableData(room);
    // SetMiniTableData switches the selection frame on, so a new tile has to be deselected
    // afterwards.
    tile->SetSelected(false);
    tile->SetBackground(room.isTournament ? MiniTable::Background::regularTournamentMiniTable
                                          : MiniTable::Background::cashMiniTable);
    tiles_.push_back(tile);
    // The add-table button follows the last tile in the row's layout.
    emit tilesChanged();
}

// The index must be valid for tiles_. The tile leaves both lists before Hide, whose signals
// therefore reach listeners that already see the row without it.
void TableManager::RemoveAt(int index)
{
    MiniTable* tile = tiles_[size_t(index)];
    tiles_.erase(tiles_.begin() + index);
    if (index < playingTableList_.size())
        playingTableList_.removeAt(index);
    tile->Hide();
    // The tile may be inside one of its own listeners, and the view may still hold it:
    // it goes once control is back in the event loop (stopped and unlisted already).
    tile->setParent(nullptr);
    tile->deleteLater();
    emit tilesChanged();
}

void TableManager::RemoveMiniTable(const QString& roomId)
{
    auto it = std::find_if(tiles_.begin(), tiles_.end(), [&](MiniTable* t) { return t->roomId() == roomId; });
    if (it == tiles_.end()) {
        // A tile renamed by ReplaceMiniTableRoomId alone is found by its record's room id.
        it = std::find_if(tiles_.begin(), tiles_.end(),
                          [&](MiniTable* t) { return t->miniTableRoomData.roomId == roomId; });
    }
    if (it == tiles_.end())
        return;
    RemoveAt(int(it - tiles_.begin()));
}

// Finds the tile by address, which stays exact when two tiles carry the same room id. A tile
// already removed is not found, so a repeated call does nothing.
void TableManager::RemoveTile(MiniTable& tile)
{
    const auto it = std::find(tiles_.begin(), tiles_.end(), &tile);
    if (it != tiles_.end())
        RemoveAt(int(it - tiles_.begin()));
}

void TableManager::RemoveAllMiniTableData()
{
    std::vector<MiniTable*> gone;
    // The list is emptied before any tile is hidden, so code reacting to a tile's signals sees no
    // half-removed row.
    gone.swap(tiles_);
    playingTableList_.clear();
    for (MiniTable* tile : gone) {
        tile->Hide();
        tile->setParent(nullptr);
        tile->deleteLater();
    }
    emit tilesChanged();
}

bool TableManager::IsMiniTableExists(const QString& roomId) const
{
    return std::any_of(tiles_.begin(), tiles_.end(),
                       [&](MiniTable* t) { return t->miniTableRoomData.roomId == roomId; });
}

bool TableManager::IsMiniTableTournamentExisted(const QString& tournamentId) const
{
    return std::any_of(tiles_.begin(), tiles_.end(), [&](MiniTable* t) {
        // Testing isTournament keeps a cash tile with an empty tournamentId from matching an empty
        // argument.
        return t->miniTableRoomData.isTournament && t->miniTableRoomData.tournamentId == tournamentId;
    });
}

// Searches by the tile's filter id, while IsMiniTableExists looks at the record. After
// ReplaceMiniTableRoomId("A", "B") alone, IsMiniTableExists("B") is true but GetMiniTable("B")
// finds nothing until the tile's SetRoomId("B").
MiniTable* TableManager::GetMiniTable(const QString& roomId) const
{
    const auto it = std::find_if(tiles_.begin(), tiles_.end(), [&](MiniTable* t) { return t->roomId() == roomId; });
    return it == tiles_.end() ? nullptr : *it;
}

void TableManager::ReplaceMiniTableRoomId(const QString& roomId, const QString& newRoomId)
{
    // The id is replaced in its place rather than removed and appended, because RemoveAt uses one
    // index for both lists.
    const qsizetype i = playingTableList_.indexOf(roomId);
    if (i >= 0)
        playingTableList_[i] = newRoomId;
    for (MiniTable* tile : tiles_) {
        if (tile->miniTableRoomData.roomId == roomId) {
            tile->miniTableRoomData.roomId = newRoomId;
            emit tile->changed();
        }
    }
}

void TableManager::ReSubscribeMiniTables(const QString& roomId)
{
    for (MiniTable* tile : MiniTables())
        if (tile->miniTableRoomData.roomId == roomId)
            tile->ReSubscribeRoom();
}

void TableManager::ReSubscribeMiniTables()
{
    for (MiniTable* tile : MiniTables())
        tile->ReSubscribeRoom();
}

// --- Selection and placement ---------------------------------------------------------------------

void TableManager::HighlightMiniTable(const QString& roomId)
{
    if (MiniTable* tile = GetMiniTable(roomId))
        tile->SetSelected(true);
}

void TableManager::TableSelection(const QString& roomId)
{
    for (MiniTable* tile : tiles_)
        if (tile->miniTableRoomData.roomId == roomId)
            tile->SetSelected(true);
}

void TableManager::DeselectAllTableSelection()
{
    for (MiniTable* tile : tiles_)
        tile->SetSelected(false);
}

void TableManager::MiniTablePosition(double x, double y)
{
    offsetX_ = x;
    offsetY_ = y;
    emit changed();
}

void TableManager::ShowAddTableButton()
{
    // Worked out only at this call: with a limit of 4, three tiles show the button and four hide
    // it. AddMiniTable and RemoveAt do not update it themselves.
    addTableButtonShown_ = qsizetype(tiles_.size()) < maxTableLimit_;
    emit changed();
}

void TableManager::HideAddTableButton()
{
    addTableButtonShown_ = false;
    emit changed();
}

// --- Switching -----------------------------------------------------------------------------------

void TableManager::OnTileTapped(MiniTable& tile)
{
    if (table_.Shown() && tile.miniTableRoomData.roomId == table_.RoomId())
        return; // that table is already in front
    SwitchGameTable(tile.miniTableRoomData);
}

void TableManager::SetTouchLock(bool on)
{
    if (touchLock_ == on)
        return;
    touchLock_ = on;
    emit changed();
}

// One request at most is kept while a switch runs, and the latest wins: if B and then C are tapped
// during the switch to A, C follows and B is dropped.
void TableManager::SwitchGameTable(const RoomsListing::Room& room)
{
    if (touchLock_) {
        // A switch is already running: this one waits for it (a player tapping the next tile
        // while the last one settles expects it to come).
        pendingSwitch_ = room;
        return;
    }
    SetTouchLock(true);
    scheduler_.Run(this, Switch(room));
}

// The room is taken by value because the sequence outlives the call; a reference into a tile's
// record could dangle or change across the waits.
Scheduler::Sequence TableManager::Switch(RoomsListing::Room room)
{
    // The lock is released however the switch ends: at its last step or when the sequence is
    // cancelled midway (the manager going away), so that taps are never locked out for good.
    struct Unlock {
        TableManager* manager;
        ~Unlock() { manager->SetTouchLock(false); }
    } unlock{this};
    // Drops a request left over from a switch that was cancelled midway, so that it cannot follow
    // this one.
    pendingSwitch_.reset();

    // Asked anew before each wait, since the lobby may be shown at one and hidden at the next.
    // With the lobby up the sequence goes on at the next frame.
    const auto shortWait = [this] { return ui_.IsShown(ui_.LobbyScreeen) ? 0.0 : kSwitchWaitSeconds; };

    DeselectAllTableSelection();
    ui_.DisplayLoader(QString());
    table_.Hide();

    if (const double s = shortWait(); s > 0)
        co_await Scheduler::Wait{s};
    else
        co_await Scheduler::NextFrame{};

    // The old room's data is cleared before the new room is handed over, so the two never mix.
    table_.SetTableId(room.roomId);
    table_.ClearRoomData();
    for (MiniTable* tile : tiles_)
        tile->SetSelected(tile->roomId() == room.roomId);
    table_.SetRoomDataAndPlay(room);

    if (const double s = shortWait(); s > 0)
        co_await Scheduler::Wait{s};
    else
        co_await Scheduler::NextFrame{};

    if (!table_.Shown()) {
        table_.Show();
        if (ui_.LobbyScreeen)
            ui_.LobbyScreeen->Hide();
    }
    co_await Scheduler::NextFrame{};

    // Tiles may have been added, removed or renamed during the waits, so the selection is set
    // afresh from the room id.
    DeselectAllTableSelection();
    if (MiniTable* tile = GetMinitableByRoomId(room.roomId))
        tile->SetSelected(true);
    co_await Scheduler::Wait{kSwitchSettleSeconds};
    Log::Debug(QStringLiteral("Switched to table ") + room.roomId);

    // A tile tapped while this switch ran: its table comes next, unless it is this one.
    if (pendingSwitch_) {
        // Copied out first, because reset destroys the stored room.
        const RoomsListing::Room next = *pendingSwitch_;
        pendingSwitch_.reset();
        if (next.roomId != room.roomId || !table_.Shown()) {
            QPointer<TableManager> self(this);
            // The lock is held until this sequence ends, so a direct call would only store the
            // request again. When the deferred call runs, a switch started in between wins, and a
            // room whose tile has gone is skipped.
            scheduler_.After(this, 0, [self, next] {
                if (self && !self->touchLock_ && self->GetMiniTable(next.roomId))
                    self->SwitchGameTable(next);
            });
        }
    }
}
