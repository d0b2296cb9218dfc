#pragma once
// TableState: what the table screen knows of the table in front, one object shared by the
// screen's presenters (the screen itself, the seats, the hand, the betting, pre-action and
// buy-in panels).
//
// Every part changes through one operation that says so (a signal per kind of change), so no
// presenter writes another's fields, and every view redraws from the one place that changed.
// The identifiers of the table in front (Poker.TableId, TableNumber, GameId, GameNumber) live
// here and nowhere else; the request layer reads the table's id from it.
#include <QObject>
#include <QString>

#include "core/records/pots.h"
#include "core/records/room.h"

class TableState : public QObject {
    Q_OBJECT
public:
    explicit TableState(QObject* parent = nullptr) : QObject(parent) {}

    // --- The room ------------------------------------------------------------------------------
    // The screen's own copy of the room in front (currentRoomData).
    const RoomsListing::Room& room() const { return room_; }
    void SetRoom(const RoomsListing::Room& room);
    // The blinds as the server's records give them (the snapshot, each hand's cards).
    void SetBlinds(double smallBlind, double bigBlind);
    // The room's id, when the snapshot says it changed.
    void SetRoomId(const QString& roomId);
    // A room without a maximum buy-in takes the player's balance as its maximum.
    void SetMaxBuyIn(double maxBuyIn);

    // --- The identifiers of the table in front -------------------------------------------------
    // Poker.TableId: the room every table request names; empty while no table is in front.
    const QString& TableId() const { return tableId_; }
    void SetTableId(const QString& id);
    // Poker.TableNumber, shown as the game's name.
    const QString& TableNumber() const { return tableNumber_; }
    // The running hand (GameId, Poker.GameId) and its number (Poker.GameNumber).
    const QString& GameId() const { return gameId_; }
    const QString& GameNumber() const { return gameNumber_; }
    // The previous hand: its id (for its record) and its number (a label).
    const QString& PreviousGameId() const { return previousGameId_; }
    const QString& PreviousGameNumber() const { return previousGameNumber_; }
    // The player's earlier buy-in at this table, from the snapshot.
    double OldPlayerBuyIn() const { return oldPlayerBuyIn_; }

    void SetTableNumber(const QString& number);
    void SetGame(const QString& gameId, const QString& gameNumber);
    void SetGameId(const QString& gameId);
    void SetPreviousGame(const QString& gameId, const QString& gameNumber);
    void SetPreviousGameId(const QString& gameId);
    void SetPreviousGameNumber(const QString& number);
    void SetOldPlayerBuyIn(double chips);

    // --- Pots ----------------------------------------------------------------------------------
    // The pots record (SidePotAmountNew) and the total pot (TotalTablePotAmount).
    const PlayerSidePot& Pots() const { return pots_; }
    double TotalPot() const { return totalPot_; }
    // A new pots record: its views redraw.
    void SetPots(const PlayerSidePot& pots);
    // The main pot noted without a redraw (a bet landing in the pot; the round's record that
    // follows redraws it), and the whole record so (the amounts as drawn, rounded).
    void NoteMainPot(double amount) { pots_.mainPot = amount; }
    void NotePots(const PlayerSidePot& pots) { pots_ = pots; }
    void SetTotalPot(double amount);

    // --- The own turn --------------------------------------------------------------------------
    // The betting panel has been opened for the current turn (showBetPanel).
    bool BetPanelOpened() const { return betPanelOpened_; }
    void SetBetPanelOpened(bool opened) { betPanelOpened_ = opened; }
    // The player's own turn is open on the betting panel (set by the table screen as the turn
    // opens and closes; a top-up answer arriving then waits).
    bool OwnTurnOpen() const { return ownTurnOpen_; }
    void SetOwnTurnOpen(bool open) { ownTurnOpen_ = open; }

    // --- The own seat --------------------------------------------------------------------------
    // The server has seated the logged-in player at this table (HasJoin): set by the seats from
    // the player list and by the buy-in's answer, cleared when the player leaves the table.
    bool Joined() const { return joined_; }
    void SetJoined(bool joined);

    // Everything of the room in front forgotten: an empty room record, no identifiers, no pots.
    void Clear();

signals:
    void roomChanged();
    void gameChanged();
    void potsChanged();
    void totalPotChanged();
    void joinedChanged();

private:
    RoomsListing::Room room_;
    QString tableId_;
    QString tableNumber_;
    QString gameId_;
    QString gameNumber_;
    QString previousGameId_;
    QString previousGameNumber_;
    double oldPlayerBuyIn_ = 0;
    PlayerSidePot pots_;
    double totalPot_ = 0;
    bool betPanelOpened_ = false;
    bool ownTurnOpen_ = false;
    bool joined_ = false;
};
