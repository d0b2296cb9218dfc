/*
 * Holds what the presenters share about the table in front. Setters that signal do so after the
 * new value is stored, so a directly connected slot reads the updated state. Some return early on
 * an equal value and stay silent, while others signal on every call.
 */
#include "table/table_state.h"

void TableState::SetRoom(const RoomsListing::Room& room)
{
    room_ = room;
    emit roomChanged();
}

void TableState::SetBlinds(double smallBlind, double bigBlind)
{
    if (room_.smallBlind == smallBlind && room_.bigBlind == bigBlind)
        return;
    room_.smallBlind = smallBlind;
    room_.bigBlind = bigBlind;
    emit roomChanged();
}

void TableState::SetRoomId(const QString& roomId)
{
    if (room_.roomId == roomId)
        return;
    room_.roomId = roomId;
    emit roomChanged();
}

void TableState::SetMaxBuyIn(double maxBuyIn)
{
    room_.maxBuyIn = maxBuyIn;
    emit roomChanged();
}

void TableState::SetTableId(const QString& id)
{
    tableId_ = id;
}

void TableState::SetTableNumber(const QString& number)
{
    tableNumber_ = number;
    emit gameChanged();
}

void TableState::SetGame(const QString& gameId, const QString& gameNumber)
{
    // Both fields are written before the one signal, so no listener sees the new id beside the old
    // number.
    gameId_ = gameId;
    gameNumber_ = gameNumber;
    emit gameChanged();
}

void TableState::SetGameId(const QString& gameId)
{
    gameId_ = gameId;
    emit gameChanged();
}

void TableState::SetPreviousGame(const QString& gameId, const QString& gameNumber)
{
    previousGameId_ = gameId;
    previousGameNumber_ = gameNumber;
    emit gameChanged();
}

void TableState::SetPreviousGameId(const QString& gameId)
{
    previousGameId_ = gameId;
    emit gameChanged();
}

void TableState::SetPreviousGameNumber(const QString& number)
{
    previousGameNumber_ = number;
    emit gameChanged();
}

void TableState::SetOldPlayerBuyIn(double chips)
{
    oldPlayerBuyIn_ = chips;
}

void TableState::SetJoined(bool joined)
{
    if (joined_ == joined)
        return;
    joined_ = joined;
    emit joinedChanged();
}

void TableState::SetPots(const PlayerSidePot& pots)
{
    // No equality check here: NoteMainPot and NotePots change pots_ silently, so a record equal to
    // the stored one may still need its redraw.
    pots_ = pots;
    emit potsChanged();
}

void TableState::SetTotalPot(double amount)
{
    if (totalPot_ == amount)
        return;
    totalPot_ = amount;
    emit totalPotChanged();
}

void TableState::Clear()
{
    // The room record itself stays: the room being handed over is set before the clear of
    // showing, and its id names the requests.
    tableNumber_.clear();
    gameId_.clear();
    gameNumber_.clear();
    previousGameId_.clear();
    previousGameNumber_.clear();
    oldPlayerBuyIn_ = 0;
    betPanelOpened_ = false;
    // The identifiers are already empty when the pot signals go out. A total already at 0 sends no
    // totalPotChanged, but potsChanged and gameChanged are still sent.
    SetPots({});
    SetTotalPot(0);
    emit gameChanged();
}
