/*
 * Takes a player from a tap on a lobby row to the table screen, stopping at whichever check fails
 * first. A tap passes the table limit, then the password dialog for a protected room, then the
 * location check for a GPS-restricted one, and ends in the hand-over that hides the lobby and
 * shows the game screen. The password and location steps finish in callbacks, which find their
 * objects through guarded pointers. Location callbacks also carry a generation number, which
 * Cancel raises so that late answers are dropped.
 */
#include "lobby/table_entry.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/records/envelope.h"
#include "lobby/lobby_panel.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>

namespace {
const QString kIncorrectPassword = QStringLiteral("Incorrect password value");
const QString kTableNotFound = QStringLiteral("Table not found");
const QString kLocationDisabled =
    QStringLiteral("Location service is disabled. Enable location service to join the table.");
const QString kLocationTimedOut = QStringLiteral("Not able to fetch location data. Please try again.");
const QString kLocationFailed = QStringLiteral("Unable to determine device location. Please try again.");
} // namespace

// --- Password dialog ----------------------------------------------------------------------------

PrivateTablePasswordPopup::PrivateTablePasswordPopup(LobbyPanel& lobby) : lobby_(lobby) {}

void PrivateTablePasswordPopup::setPassword(const QString& text)
{
    // Setting the text already held emits nothing, so a listener that writes the same value back
    // does not start another round of signals.
    if (text == password_)
        return;
    password_ = text;
    emit changed();
}

void PrivateTablePasswordPopup::OpenTablePasswordPopup(const TableData& row)
{
    roomId_ = row.data.roomId;
    txtTitle_ = QStringLiteral("Enter password to access \"") + row.data.roomName + QStringLiteral("\" table");
    // Text typed for an earlier room must not be sent as the password of this one.
    password_.clear();
    visible_ = true;
    lobby_.ui().GuardTaps(); // a dialog opened under the finger
    emit changed();
}

void PrivateTablePasswordPopup::Close()
{
    // A hidden dialog that still holds text goes on, so the password is wiped and listeners hear
    // of it; only the tap guard depends on the dialog being visible.
    if (!visible_ && password_.isEmpty())
        return;
    if (visible_)
        lobby_.ui().GuardTaps();
    visible_ = false;
    password_.clear();
    emit changed();
}

void PrivateTablePasswordPopup::OnUnlockButtonTap()
{
    UIManager& ui = lobby_.ui();
    // One login at a time: further taps are ignored until the answer, or a failed send, resets the
    // flag.
    if (unlocking_)
        return;
    if (password_.isEmpty()) {
        ui.DisplayMessagePanel(kIncorrectPassword);
        return;
    }
    if (!ui.SocketGameManager)
        return;
    ui.DisplayLoader(QString());
    QPointer<PrivateTablePasswordPopup> self(this);
    // The answer is matched to the room it was asked for; `roomId_` may name another room by then
    // if the dialog was reopened.
    const QString roomId = roomId_;
    const bool sent = ui.SocketGameManager->PrivateRoomLogin(roomId, password_, [self, roomId](const QJsonArray& ack) {
        if (self)
            self->OnPrivateRoomLoginDone(roomId, ack);
    });
    if (!sent) // no network: the request layer said so; nothing will answer
        ui.HideLoader();
    unlocking_ = sent;
}

void PrivateTablePasswordPopup::OnPrivateRoomLoginDone(const QString& roomId, const QJsonArray& ack)
{
    UIManager& ui = lobby_.ui();
    unlocking_ = false;
    ui.HideLoader();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok() || !answer->isSuccess()) {
        ui.DisplayMessagePanel(answer.ok() ? answer->message : QStringLiteral("Something went wrong."));
        return;
    }
    // The list may have been refreshed meanwhile; the room is entered when it is still listed,
    // with the record the lobby shows now.
    const bool wasOpenForRoom = visible_ && roomId_ == roomId;
    // A dialog reopened for a different room stays open with its text.
    if (wasOpenForRoom)
        Close();
    // With the lobby hidden or another game selected the cash rows are not consulted and the room
    // counts as not found; the message appears only while the lobby is shown.
    const TableData* row = lobby_.shown() && lobby_.SelectedGames() == 0
                               ? lobby_.cashRows()->GetTournamentObjIfAlreadyCreated(roomId)
                               : nullptr;
    if (!row) {
        if (lobby_.shown())
            ui.DisplayMessagePanel(kTableNotFound);
        return;
    }
    // A copy, so the record does not depend on a row that a list refresh may remove. Entry resumes
    // at OnViewGameTap, so a GPS-restricted room still gets its location check after the password.
    const RoomsListing::Room room = row->data;
    lobby_.tableEntry().OnViewGameTap(room);
}

// --- Entry --------------------------------------------------------------------------------------

TableEntry::TableEntry(LobbyPanel& lobby) : lobby_(lobby), passwordPopup_(lobby) {}

void TableEntry::OnGameButtonTap(const TableData& row)
{
    if (inFlight())
        return;
    const RoomsListing::Room& room = row.data;
    const QStringList playing = lobby_.tables().PlayingTables();
    const bool alreadyPlaying = playing.contains(room.roomId);
    // A table the player already sits at skips both the limit and the password. With a limit of 3
    // and 3 tables running, a fourth room is refused, while any of those 3 can be reopened.
    if (!alreadyPlaying) {
        const int limit = lobby_.tables().MaxTableLimit();
        // At or beyond the limit: rooms can join the strip without this check (running games),
        // so the count may already exceed it.
        if (playing.size() >= limit) {
            lobby_.ui().DisplayMessagePanel(kLimitMessageHead + QString::number(limit) + kLimitMessageTail);
            return;
        }
    }
    if (room.isPasswordProtected && !alreadyPlaying) {
        passwordPopup_.OpenTablePasswordPopup(row);
        return;
    }
    OnViewGameTap(room);
}

void TableEntry::OnViewGameTap(const RoomsListing::Room& room)
{
    if (room.isGPSRestriction)
        CheckGPSLocation(room);
    else
        NextScreen(room, 0);
}

void TableEntry::CheckGPSLocation(const RoomsListing::Room& room)
{
    UIManager& ui = lobby_.ui();
    if (!lobby_.location().Enabled()) {
        ui.DisplayMessagePanel(kLocationDisabled);
        return;
    }
    ui.DisplayLoader(QString());
    locating_ = true;
    QPointer<LobbyPanel> lobby(&lobby_);
    // Kept by value to be compared when the fix arrives: if Cancel has raised the counter from 0
    // to 1, a fix carrying 0 is dropped.
    const quint64 generation = generation_;
    lobby_.location().Request(&lobby_, [lobby, room, generation](double latitude, double longitude,
                                                                 LocationResult result) {
        if (lobby)
            lobby->tableEntry().OnLocationFix(room, latitude, longitude, int(result), generation);
    });
}

void TableEntry::OnLocationFix(const RoomsListing::Room& room, double latitude, double longitude, int result,
                               quint64 generation)
{
    UIManager& ui = lobby_.ui();
    // The lobby was left while the fix was taken: nothing more happens, and the loader goes.
    if (generation != generation_ || !lobby_.shown()) {
        ui.HideLoader();
        return;
    }
    // The fix is in, so the failure branches below leave nothing pending; the flag is raised again
    // for the server's check.
    locating_ = false;
    switch (LocationResult(result)) {
    case LocationResult::TimedOut:
        ui.HideLoader();
        ui.DisplayMessagePanel(kLocationTimedOut);
        return;
    case LocationResult::Failed:
        ui.HideLoader();
        ui.DisplayMessagePanel(kLocationFailed);
        return;
    case LocationResult::Ok:
        break;
    }
    if (!ui.SocketGameManager) {
        ui.HideLoader();
        return;
    }
    // The second wait, for the server's verdict on the position. The flag lets Cancel take the
    // loader down during this stage too.
    locating_ = true;
    QPointer<LobbyPanel> lobby(&lobby_);
    const bool sent = ui.SocketGameManager->LocationTableValidation(
        room.roomId, latitude, longitude, [lobby, room, latitude, longitude, generation](const QJsonArray& ack) {
            if (!lobby)
                return;
            UIManager& ui = lobby->ui();
            TableEntry& entry = lobby->tableEntry();
            if (generation != entry.generation_ || !lobby->shown()) {
                ui.HideLoader();
                return;
            }
            entry.locating_ = false;
            const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
            if (!answer.ok() || !answer->isSuccess()) {
                ui.HideLoader();
                ui.DisplayMessagePanel(answer.ok() ? answer->message : QStringLiteral("Something went wrong."));
                return;
            }
            // The position is stored only once the server has accepted it for this room.
            lobby->location().Store(latitude, longitude);
            entry.NextScreen(room, 0);
        });
    if (!sent) {
        locating_ = false;
        ui.HideLoader();
    }
}

void TableEntry::NextScreen(const RoomsListing::Room& room, double delay)
{
    UIManager& ui = lobby_.ui();
    // The table is entered before the screens switch, so the game screen is shown with the room
    // already handed to `tables()`.
    lobby_.tables().EnterTable(room);
    ui.DisplayLoader(QString());
    handingOver_ = true;
    LobbyPanel* lobby = &lobby_;
    UIManager* shell = &ui;
    lobby_.scheduler().After(&lobby_, delay, [this, lobby, shell] {
        handingOver_ = false;
        lobby->Hide();
        if (shell->GameScreeen)
            shell->GameScreeen->Show();
    });
}

void TableEntry::Cancel()
{
    // Raised even when nothing is pending; every fix or validation requested earlier now fails its
    // comparison. The loader is hidden only if a location step was waiting.
    ++generation_;
    handingOver_ = false;
    if (locating_) {
        locating_ = false;
        lobby_.ui().HideLoader();
    }
}
