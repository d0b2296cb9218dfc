/*
 * Two separate requests are handled here. GetRunningGameList passes its rooms on to the
 * multi-table strip and keeps none, while RefreshRunningTable fills this model's rows and sets the
 * notice. The notice is also the key to the popup, which does not open without one. An open popup
 * pauses the lobby's refresh and closing it resumes it.
 */
#include "lobby/running_games.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "lobby/lobby_panel.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>
#include <QSet>

void RegistredTableData::Fill(const RoomsListing::Room& room)
{
    data = room;
    txtTableNumber = room.tableNumber;
    Roomid = room.roomId;
    Type = room.type;
}

RunningGames::RunningGames(LobbyPanel& lobby) : lobby_(lobby) {}

int RunningGames::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant RunningGames::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const RegistredTableData& r = at(index.row());
    switch (role) {
    case TableNumberRole: return r.txtTableNumber;
    case RoomIdRole: return r.Roomid;
    case TypeRole: return r.Type;
    default: return {};
    }
}

QHash<int, QByteArray> RunningGames::roleNames() const
{
    return {{TableNumberRole, "tableNumber"}, {RoomIdRole, "roomId"}, {TypeRole, "tableType"}};
}

void RunningGames::GetRunningGameList()
{
    UIManager& ui = lobby_.ui();
    // Nothing is asked when multiple tables are not allowed, while the login screen is up, or
    // without a request manager.
    if (!ui.IsMultipleTableAllowed || ui.IsShown(ui.LoginRegisterScreen) || !ui.SocketGameManager)
        return;
    QPointer<RunningGames> self(this);
    ui.SocketGameManager->GetRunningGameList([self](const QJsonArray& ack) {
        if (self)
            self->OnRunningGameListDone(ack);
    });
}

void RunningGames::OnRunningGameListDone(const QJsonArray& ack)
{
    UIManager& ui = lobby_.ui();
    const auto listing = Json::DecodePacket<RoomsListing>(ack);
    if (!listing.ok()) {
        Log::Error(u"OnRunningGameListDone", listing.error());
        return;
    }
    if (!listing->isSuccess()) {
        ui.DisplayMessagePanel(listing->message);
        return;
    }
    // The login screen may have come up while the request was out, so this is tested again before
    // any tile is added.
    if (ui.IsShown(ui.LoginRegisterScreen))
        return;
    LobbyTables& tables = lobby_.tables();
    for (const auto& room : listing->result) {
        // Asked each time: adding a tile changes the list of rooms being played.
        if (!tables.PlayingTables().contains(room.roomId))
            tables.AddMiniTable(room);
    }
}

void RunningGames::RefreshRunningTable(bool displayLoader)
{
    // Clearing first leaves the popup empty until the answer; otherwise SetRooms updates the old
    // rows in place.
    if (displayLoader)
        ClearRows();
    UIManager& ui = lobby_.ui();
    if (!ui.SocketGameManager)
        return;
    QPointer<RunningGames> self(this);
    ui.SocketGameManager->GetCheckRunningGame([self](const QJsonArray& ack) {
        if (self)
            self->OnCheckRunningGameDone(ack);
    });
}

void RunningGames::OnCheckRunningGameDone(const QJsonArray& ack)
{
    // The popup's rows live only while the lobby is shown.
    if (!lobby_.shown())
        return;
    const auto answer = Json::DecodePacket<PokerEventListResponse<RoomsListing::Room>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnCheckRunningGameDone", answer.error());
        lobby_.ui().DisplayMessagePanel(QStringLiteral("Something went wrong."));
        return;
    }
    if (!answer->isSuccess()) {
        // An unsuccessful answer is taken as no running games, without a message; the emptied
        // notice also keeps the popup from opening.
        txtNotice_.clear();
        noticeIconVisible_ = false;
        ClearRows();
        emit changed();
        return;
    }
    txtNotice_ = kNotice;
    noticeIconVisible_ = true;
    SetRooms(answer->result);
    emit changed();
}

void RunningGames::SetRooms(const QList<RoomsListing::Room>& rooms)
{
    // Rows are matched by room id, so a known room keeps its place. With rows A, B and an answer
    // of B, C, B is refilled, C is appended and A is removed, leaving B, C. A room listed twice
    // still gets one row. The reset brackets all of it, so views never see the steps between.
    beginResetModel();
    for (const auto& room : rooms) {
        auto it = std::find_if(RegistredTableDataList.begin(), RegistredTableDataList.end(),
                               [&](const RegistredTableData& r) { return r.Roomid == room.roomId; });
        if (it != RegistredTableDataList.end()) {
            it->Fill(room);
        } else {
            RegistredTableDataList.append(RegistredTableData{});
            RegistredTableDataList.last().Fill(room);
        }
    }
    QSet<QString> listed;
    for (const auto& room : rooms)
        listed.insert(room.roomId);
    RegistredTableDataList.removeIf([&](const RegistredTableData& r) { return !listed.contains(r.Roomid); });
    endResetModel();
}

void RunningGames::ClearRows()
{
    // An empty list returns without a reset or a signal, so repeated clearing costs the view
    // nothing.
    if (RegistredTableDataList.isEmpty())
        return;
    beginResetModel();
    RegistredTableDataList.clear();
    endResetModel();
    // The count property is notified through this signal; the model reset alone would not update
    // its bindings.
    emit changed();
}

void RunningGames::TournamentPopupCall(bool isOpen)
{
    if (isOpen) {
        // An empty notice means no successful answer has come since the last clearing, so there is
        // nothing to open.
        if (txtNotice_.isEmpty())
            return;
        popupVisible_ = true;
        lobby_.StopRefresh();
    } else {
        popupVisible_ = false;
        if (lobby_.shown())
            lobby_.StartRefresh();
    }
    // The popup opening or closing under the finger: the next tap of it lands on nothing.
    lobby_.ui().GuardTaps();
    emit changed();
}

void RunningGames::JoinButtonTap(int row)
{
    if (row < 0 || row >= count())
        return;
    UIManager& ui = lobby_.ui();
    // A copy, so the room stays valid even if the rows are replaced while the table is being
    // entered.
    const RoomsListing::Room room = at(row).data;
    if (room.isTournament) {
        lobby_.tables().EnterTable(room);
    } else {
        ui.selectedGameType = GameType::cash;
    }
    ui.DisplayLoader(QString());
    LobbyPanel* lobby = &lobby_;
    UIManager* shell = &ui;
    // The wait belongs to the lobby, so if the lobby is hidden within these two seconds the switch
    // to the game screen is dropped.
    lobby_.scheduler().After(lobby, kJoinDelaySeconds, [lobby, shell] {
        shell->DisplayLoader(QString());
        lobby->Hide();
        if (shell->GameScreeen)
            shell->GameScreeen->Show();
    });
}

void RunningGames::Forget()
{
    // Read before the fields are cleared, so the view is told only if something was showing;
    // ClearRows signals for the rows itself.
    const bool wasVisible = popupVisible_ || !txtNotice_.isEmpty() || noticeIconVisible_;
    popupVisible_ = false;
    txtNotice_.clear();
    noticeIconVisible_ = false;
    ClearRows();
    if (wasVisible)
        emit changed();
}
