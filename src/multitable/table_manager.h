#pragma once
// TableManager: the one multi-table manager. It owns the row of mini tables (one MiniTable per
// table the player is at besides or including the one in front), the list of rooms being
// played, the tile selection, the add-table button and the table switch.
//
// Invariant: playingTableList() and MiniTables() grow and shrink together, index for index.
//
// Who calls what:
//   table screen (MiniTableRow)     the interface below: the rooms played, adding, removing,
//                                   highlighting and renaming its tile, the row's place and the
//                                   add-table button, re-subscribing its tile
//   lobby (LobbyTables)             playingTables -> playingTableList(), maxTableLimit -> maxTableLimit(),
//                                   addMiniTable -> AddMiniTable, removeAllMiniTables ->
//                                   RemoveAllMiniTableData, placeMiniTableStrip(left, top) ->
//                                   MiniTablePosition(left, top) then HideAddTableButton()
//   connection (ConnectionHost)     reSubscribeMiniTables -> ReSubscribeMiniTables(),
//                                   removeAllMiniTables -> RemoveAllMiniTableData
//   tournament start invitation     IsMiniTableTournamentExisted, GetMiniTable + OnMiniTableButtonTap
// It reaches the table screen only through TableInFront.
//
// The QML (MiniTableStrip, given this object as `manager`) reads tiles (MiniTable objects),
// panelShown, addTableButtonShown, offsetX, touchLock; each tile has selected, pulse, background,
// cards and OnMiniTableButtonTap().
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/records/room.h"
#include "multitable/mini_table.h"
#include "shell/scheduler.h"
#include "shell/screen.h"
#include "table/table_interfaces.h"

class Lobby;
class SocketGamemanager;
class UIManager;

class TableManager : public QObject, public MiniTableRow {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QQmlListProperty<MiniTable> tiles READ tileList NOTIFY tilesChanged)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY tilesChanged)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY changed)
    Q_PROPERTY(bool addTableButtonShown READ addTableButtonShown NOTIFY changed)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY changed)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY changed)
    Q_PROPERTY(bool touchLock READ touchLock NOTIFY changed)
    Q_PROPERTY(int maxTableLimit READ maxTableLimit WRITE SetMaxTableLimit NOTIFY changed)

public:
    static constexpr int kDefaultMaxTableLimit = 100;
    // Offset of the row over the table screen (its top left corner); the lobby gives its own.
    static constexpr double kTableScreenOffset = 0;
    // Waits of the switch.
    static constexpr double kSwitchWaitSeconds = 0.1;
    static constexpr double kSwitchSettleSeconds = 0.75;

    // `ui` shows the loader of the switch and knows the lobby screen the switch replaces;
    // `wallet` names the logged-in player; `table` is the table screen the switch hands rooms
    // to; `sounds` call the player to a turn at a table that is not in front.
    TableManager(Scheduler& scheduler, Lobby& connection, SocketGamemanager& requests, UIManager& ui, Wallet& wallet,
                 TableInFront& table, TableSounds& sounds, QObject* parent = nullptr);
    ~TableManager() override;

    // --- State ---------------------------------------------------------------------------------
    // Rooms that have a tile, in the order they were added.
    const QStringList& playingTableList() const { return playingTableList_; }
    QStringList PlayingTables() const override { return playingTableList_; }
    // The tiles, in the same order.
    QList<MiniTable*> MiniTables() const;
    QList<QObject*> tiles() const;
    // The same tiles as a typed list for the QML.
    QQmlListProperty<MiniTable> tileList()
    {
        using List = QQmlListProperty<MiniTable>;
        using Tiles = std::vector<MiniTable*>;
        return {this, &tiles_, [](List* list) { return qsizetype(static_cast<Tiles*>(list->data)->size()); },
                [](List* list, qsizetype i) { return static_cast<Tiles*>(list->data)->at(size_t(i)); }};
    }
    int tileCount() const { return int(tiles_.size()); }
    int maxTableLimit() const { return maxTableLimit_; }
    void SetMaxTableLimit(int limit);
    bool touchLock() const { return touchLock_; }
    bool panelShown() const { return panelShown_; }
    bool addTableButtonShown() const { return addTableButtonShown_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }

    // --- Operations ----------------------------------------------------------------------------
    // Shows the panel, lists the room, makes its tile (started, not selected) at the end of the
    // row. It does not check the list or the limit: every caller checks first.
    void AddMiniTable(const RoomsListing::Room& room) override;
    // Destroys the first tile whose room id matches and drops its entry of the list.
    void RemoveMiniTable(const QString& roomId) override;
    // Destroys every tile and empties both lists (logout, forced logout).
    void RemoveAllMiniTableData();
    // A tile's record has that room id.
    bool IsMiniTableExists(const QString& roomId) const;
    // A tile's record is a tournament table of that tournament.
    bool IsMiniTableTournamentExisted(const QString& tournamentId) const;
    // The first tile whose room id matches, or null.
    MiniTable* GetMiniTable(const QString& roomId) const;
    MiniTable* GetMinitableByRoomId(const QString& roomId) const { return GetMiniTable(roomId); }
    // Renames the first listed `roomId` and the record of every tile with that room; the
    // tiles' own filter is left as it is.
    void ReplaceMiniTableRoomId(const QString& roomId, const QString& newRoomId) override;
    // Re-subscribes every tile whose record has that room id / every tile (after a reconnection).
    void ReSubscribeMiniTables(const QString& roomId) override;
    void ReSubscribeMiniTables();
    // Selection frames.
    void HighlightMiniTable(const QString& roomId) override;
    void TableSelection(const QString& roomId);
    Q_INVOKABLE void DeselectAllTableSelection() override;
    // Anchors the row at the top left, `x` from the left edge and `y` from the top.
    void MiniTablePosition(double x, double y) override;
    // Shown while there are fewer tiles than maxTableLimit; HideAddTableButton hides it.
    void ShowAddTableButton() override;
    void HideAddTableButton() override;
    // Switches the table screen to `room`. While a switch runs nothing starts; the last room
    // asked for meanwhile is switched to once it is over (a tap on a tile is never lost).
    void SwitchGameTable(const RoomsListing::Room& room);

    // Used by the tiles.
    Scheduler& scheduler() const { return scheduler_; }
    Lobby& connection() const { return connection_; }
    SocketGamemanager& requests() const { return requests_; }
    QString OwnPlayerId() const;
    // The table screen is shown with this room.
    bool IsTableInFront(const QString& roomId) const;
    // A tile's own turn needs the player (callPlayer).
    void CallPlayer(MiniTable& tile);
    // A tile was tapped: switch to its room unless the table screen already shows it.
    void OnTileTapped(MiniTable& tile);
    // A tile removes itself (its tournament ended, or its room merged into another tile).
    void RemoveTile(MiniTable& tile);

signals:
    void changed();
    void tilesChanged();

private:
    Scheduler::Sequence Switch(RoomsListing::Room room);
    void RemoveAt(int index);
    void SetTouchLock(bool on);

    Scheduler& scheduler_;
    Lobby& connection_;
    SocketGamemanager& requests_;
    UIManager& ui_;
    Wallet& wallet_;
    TableInFront& table_;
    TableSounds& sounds_;

    QStringList playingTableList_;
    std::vector<MiniTable*> tiles_; // children of this object
    int maxTableLimit_ = kDefaultMaxTableLimit;
    bool touchLock_ = false;
    std::optional<RoomsListing::Room> pendingSwitch_;
    bool panelShown_ = false;
    bool addTableButtonShown_ = false;
    double offsetX_ = 0;
    double offsetY_ = 0;
};
