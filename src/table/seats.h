#pragma once
// TableSeats: where the table screen draws each player, and which free seats it offers.
//
// The table screen has N seat views (`GamePlayers`, view slot 0 is the bottom seat) and N seat
// buttons (`Seats`, one per view slot). The logged-in player is always drawn at slot 0:
// server seat s is drawn at slot (own - s) mod N, own being the logged-in player's server seat
// (0 while only watching), so the slot decreases as the server seat increases.
//
// The seat buttons are also listed in rotation order (`SeatsByOrder`): SeatsByOrder[k] is
// bound to request server seat (own + k) mod N. Which button stands at position k is a layout
// setting; by default it is the button at slot (N - k) mod N, so that every button requests
// exactly the seat drawn at its place.
//
// This class applies the server's player list ("playerInfoList") and a player leaving
// ("PlayerLeft") to the seats. Everything else of the table screen that these touch (the
// betting, buy-in and pre-action panels, the re-buy and I-am-back buttons, the sit-out and
// wait-for-big-blind toggles, the message dialog) is reached through `SeatsScreen`, which the
// table screen answers; the player's id and balance through `Wallet`, pictures through
// `Pictures`, the seats' video state through `TableVideo`. Whether the player is seated lives in
// the table's state (`TableState::Joined`).
#include <QImage>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/json/args.h"
#include "core/records/player_info.h"
#include "core/records/room.h"
#include "core/vocabulary.h"
#include "shell/scheduler.h"
#include "table/poker_player.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

// The rest of the table screen as the seats change it. Answered by GamePanel.
class SeatsScreen {
public:
    virtual ~SeatsScreen() = default;
    // The shell's selected game type: free seats are offered at cash games only.
    virtual GameType SelectedGameType() const = 0;
    // A player list shows the logged-in player seated before the screen knew it: the table
    // screen starts again from its seats (its ResetData(true)).
    virtual void ResetTable() = 0;
    // The flying cards and chips.
    virtual void DestroyTransientObjects() = 0;
    virtual void SetIAmBackShown(bool shown) = 0;
    // The logged-in player sits out: the betting panel, the buy-in dialog and the pre-action
    // panel are hidden.
    virtual void HideTurnPanels() = 0;
    virtual void SetRebuyShown(bool shown) = 0;
    // The wait-for-big-blind toggle: offered, and (when `value` is set) its state.
    virtual void SetWaitForBigBlind(bool offered, std::optional<bool> value) = 0;
    // The pre-action panel's sit-out-next-hand and sit-out-next-big-blind toggles are hidden.
    virtual void HideSitOutToggles() = 0;
    // The logged-in player left the seat: the buy-in dialog and the I-am-back button go.
    virtual void OwnPlayerLeft() = 0;
    virtual void ShowMessage(const QString& text) = 0;
    // Rejoins at `seat` with the earlier buy-in `chips` ("JoinRoom" under the loader).
    virtual void JoinRoom(int seat, double chips) = 0;
    // Asks for the buy-in limits and opens the buy-in dialog for `seat`.
    virtual void RequestBuyIn(int seat) = 0;
};

class TableSeats : public QObject, public OwnSeat {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int seatCount READ SeatCount NOTIFY seatCountChanged FINAL)
    // Whether the seat button at each view slot is offered, by slot. `changed` is raised only
    // when one of them changed.
    Q_PROPERTY(QVariantList seatButtonsShown READ seatButtonsShown NOTIFY changed FINAL)
public:
    struct SeatButton {
        bool shown = false;
        int seat = 0; // the server seat this button requests
    };

    // `maxSeats` seat views are made (the most a table can have); `seatCount` of them are in
    // use, N of the arithmetic below. `state` holds the table screen's current room record, read
    // for its `roomId`, `isTournament`, `pokerGameType`, `maxPlayers` and `minBuyIn`; a seat
    // tap sets a missing `maxBuyIn` to the balance. Everything given outlives the seats.
    TableSeats(Scheduler& scheduler, int maxSeats, int seatCount, TableState& state, Wallet& wallet,
               Pictures& pictures, TableVideo& video, SeatsScreen& screen, QObject* parent = nullptr);
    ~TableSeats() override;

    // N: the number of seats of the table shown. Only view slots 0..N-1 are ever shown.
    int SeatCount() const { return count_; }
    int MaxSeatCount() const { return int(GamePlayers.size()); }
    // A table of another size: every seat view is emptied, the seat buttons are hidden and
    // re-bound in the default order for the new N (clamped to 1..MaxSeatCount()).
    void SetSeatCount(int n);
    // For the view: the seat view and the seat button drawn at a view slot.
    Q_INVOKABLE PokerPlayer* seatView(int slot) const
    {
        return slot >= 0 && slot < SeatCount() ? GamePlayers[size_t(slot)].get() : nullptr;
    }
    Q_INVOKABLE bool seatButtonShown(int slot) const
    {
        return slot >= 0 && slot < SeatCount() && Seats[size_t(slot)].shown;
    }
    QVariantList seatButtonsShown() const
    {
        QVariantList shown;
        for (const SeatButton& button : Seats)
            shown << button.shown;
        return shown;
    }

    // --- Arithmetic ------------------------------------------------------------------------
    // The view slot of server seat `s`, after refreshing ownPlayerSeatIndex from the last
    // player list. -1 for a seat outside 0..N-1.
    int GetSeatIndexForPlayer(int s);
    // Re-binds SeatsByOrder for the logged-in player's server seat `own`.
    void ResetSeatIndexForOwnPlayer(int own);
    // The layout order of the seat buttons: order[k] is the view slot of SeatsByOrder[k].
    // Rebinds the buttons for the current own seat.
    void SetSeatsByOrder(std::vector<int> order);
    // The server seat requested by the button at view slot `slot`.
    int SeatRequestedAt(int slot) const { return Seats[size_t(slot)].seat; }

    // --- Events ------------------------------------------------------------------------------
    // "playerInfoList": applied when its roomId is this room's or empty.
    void OnPlayerInfoListReceived(const Json::Args& packet);
    // "PlayerLeft": read by key; applied when it has no roomId or this room's.
    void OnPlayerLeft(const QJsonArray& packet);
    // Tap on the seat button at view slot `slot`: refused with a message when the table is
    // full or the balance is below the minimum buy-in; otherwise rejoins with the earlier
    // buy-in when there is one, or asks for the buy-in dialog.
    Q_INVOKABLE void OnSeatButtonTap(int slot);

    void GeneratePlayers(const PlayerInfoList& list);
    void RemovePlayer(const QString& playerId);
    // Hides and empties every seat view.
    void ClearSeats();

    // --- Queries -----------------------------------------------------------------------------
    PokerPlayer* GetOwnPlayer() override;
    PokerPlayer* GetPlayerById(const QString& playerId);
    int GetPlayerIndexByPlayerId(const QString& playerId) const;
    int GetActivePlayerCount() const;

    // --- State -------------------------------------------------------------------------------
    // By view slot, MaxSeatCount() of each; the views from SeatCount() on stay hidden.
    std::vector<std::unique_ptr<PokerPlayer>> GamePlayers;
    std::vector<SeatButton> Seats;
    std::vector<int> SeatsByOrder; // the N view slots in rotation order
    PlayerInfoList AllPokerPlayerInfo;
    int ownPlayerSeatIndex = 0;
    // The player is no longer seated here (ownPlayerSeatIndex 0, not joined).
    void ForgetOwnSeat();
    // Everything of the room in front forgotten: every seat view emptied at full opacity, every
    // seat button hidden, the last player list and the own seat forgotten.
    void ClearRoom();

signals:
    void changed();
    void seatCountChanged();

private:
    bool IsTexas() const;
    QString OwnId() const { return wallet_.OwnPlayerId(); }
    bool IsCashSelected() const;
    void ShowButtonsAtFreeSlots();
    void SetPicture(int slot, const PlayerInfoList::PlayerInfos& entry);
    std::vector<bool> ButtonsShown() const;
    // Raises `changed` when the buttons on offer differ from those the view last read.
    void AnnounceButtons();

    Scheduler& scheduler_;
    TableState& state_;
    Wallet& wallet_;
    Pictures& pictures_;
    TableVideo& video_;
    SeatsScreen& screen_;
    int count_ = 0;
    std::vector<bool> announcedButtons_;
};
