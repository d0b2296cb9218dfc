/*
 * Turns the events pushed on one room's socket into what a small tile shows: the player's hole
 * cards, the turn ring and the selection frame. SetMiniTableData stores the room and calls Show,
 * which registers the listeners and then subscribes; Hide takes the listeners off again. A push
 * goes through the lambda made in Listen to its handler, which checks whom it concerns and changes
 * the cards or the pulse, or asks the manager to rename or remove the tile. Pushes are matched
 * against roomId_, while the subscription and the in-front check use miniTableRoomData.roomId, so
 * a rename has to reach both.
 */
#include "multitable/mini_table.h"

#include "core/constants.h"
#include "core/json/decode_text.h"
#include "core/log.h"
#include "core/records/hand.h"
#include "core/records/player_info.h"
#include "core/records/pots.h"
#include "multitable/table_manager.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/manager.h"
#include "table/bet_panel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace E = Constants::PokerEvents;

namespace {

QString PacketText(const QJsonArray& packet)
{
    return QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact));
}

} // namespace

// Listen has its own table of these same ten events with their handlers, so an event added in one
// place must be added in the other.
const std::vector<QString>& MiniTable::TileEvents()
{
    static const std::vector<QString> events{
        E::OnTurnTimer,
        E::PlayerAction,
        E::OnPlayerCards,
        E::GameFinished,
        E::ResetGame,
        E::PlayerLeft,
        E::IAmBack,
        E::OnSwitchRoom,
        E::OnSngTournamentFinished,
        E::RegularTournamentFinished,
    };
    return events;
}

MiniTable::MiniTable(TableManager& manager, QObject* parent)
    : QObject(parent), manager_(manager), scheduler_(manager.scheduler())
{
    for (auto& view : Cards) {
        view = std::make_unique<PokerCard>(manager_.scheduler(), this); // parented: QML must not own it
        view->SetShown(false);
    }
}

MiniTable::~MiniTable()
{
    scheduler_.CancelOwner(this);
    // The listeners hold a bare pointer to this tile, so they must be off the socket before it is
    // gone. After Hide the list is already empty and this does nothing.
    StopListening();
}

QString MiniTable::background() const
{
    switch (imgTable_) {
    case Background::regularTournamentMiniTable: return QStringLiteral("tournament");
    case Background::sngTournamentMiniTable: return QStringLiteral("sng");
    case Background::cashMiniTable: break;
    }
    return QStringLiteral("cash");
}

QString MiniTable::Namespace() const
{
    return QStringLiteral("/") + miniTableRoomData.namespaceString;
}

QList<QObject*> MiniTable::cardObjects() const
{
    QList<QObject*> out;
    for (const auto& view : Cards)
        out << view.get();
    return out;
}

// Until the player's own id is known it is empty, and an event without a player id would then
// equal it; the isEmpty test makes such an event nobody's.
bool MiniTable::IsOwn(const QString& playerId) const
{
    const QString own = manager_.OwnPlayerId();
    return !own.isEmpty() && playerId == own;
}

// --- Operations ----------------------------------------------------------------------------------

void MiniTable::SetMiniTableData(const RoomsListing::Room& room)
{
    // The record must be in place before Show, because Listen builds the namespace from it and
    // Subscribe sends its room id.
    miniTableRoomData = room;
    roomId_ = room.roomId;
    imgSelected_ = true;
    Notify();
    Show();
}

void MiniTable::Show()
{
    if (shown_)
        return;
    shown_ = true;
    HideAllCards();
    // Listening comes before subscribing, so that a push set off by the subscription finds its
    // handler in place.
    Listen();
    Subscribe();
    Notify();
}

void MiniTable::Hide()
{
    if (!shown_)
        return;
    // Cleared first, so that a push still being delivered while the listeners are taken off is
    // dropped by the test in Listen's lambda.
    shown_ = false;
    SetPulse(false);
    StopListening();
    for (auto& view : Cards) {
        view->ResetImage();
        view->SetShown(false);
    }
    Notify();
}

void MiniTable::ReSubscribeRoom()
{
    SetPulse(false);
    HideAllCards();
    if (shown_) {
        // After the connection was made afresh the old socket is gone or belongs to the old
        // connection; the tile moves its listeners to the socket of the current one.
        sio::Manager* current = manager_.connection().socketManager();
        // The listeners move when their socket is gone, when there is no connection or another
        // one, or when the connection now has a different socket for this namespace. Otherwise
        // they stay, since a second Listen would register every handler twice.
        if (!socket_ || !current || socket_->manager() != current
            || socket_ != current->socket(Namespace())) {
            StopListening();
            Listen();
        }
        Subscribe();
    }
    Notify();
}

void MiniTable::OnMiniTableButtonTap()
{
    manager_.OnTileTapped(*this);
}

void MiniTable::SetSelected(bool selected)
{
    if (imgSelected_ == selected)
        return;
    imgSelected_ = selected;
    Notify();
}

void MiniTable::SetPulse(bool on)
{
    if (scalePunch_ == on)
        return;
    scalePunch_ = on;
    if (!on) {
        // With the maximum at 0, turnFillFrom returns 0 instead of dividing by it.
        turnSecondsLeft_ = turnMaxSeconds_ = 0;
        manager_.scheduler().CancelOwner(this); // the hurry call of the turn that ended
    }
    Notify();
}

bool MiniTable::InFront() const
{
    return manager_.IsTableInFront(miniTableRoomData.roomId);
}

// Starts or renews the ring for the player's turn. With 12 seconds left of 30 the ring starts at 1
// - 12/30 = 0.6, and the hurry call comes after 12 - 4 = 8 seconds.
void MiniTable::StartOwnTurn(double secondsLeft, double maxSeconds)
{
    // Read before the flag is set: a renewed turn finds the pulse already on, so it restarts the
    // ring and the hurry timer without the opening call.
    const bool fresh = !scalePunch_;
    scalePunch_ = true;
    turnSecondsLeft_ = std::max(0.0, secondsLeft);
    // The maximum is never below the time left: 35 seconds left with a stated maximum of 30 gives
    // 35 of 35, a ring starting at 0.
    turnMaxSeconds_ = std::max(maxSeconds, turnSecondsLeft_);
    ++turnSerial_;
    Notify();
    // The table in front has its own betting panel and sounds; a table elsewhere calls the
    // player when the turn starts and once more shortly before it runs out.
    Scheduler& scheduler = manager_.scheduler();
    // Drops the hurry call set for the earlier time; without this a turn given extra time would be
    // called at the old moment as well as the new one.
    scheduler.CancelOwner(this);
    if (InFront())
        return;
    if (fresh)
        manager_.CallPlayer(*this);
    // A turn that starts with 4 seconds or less gets no second call, as the opening one already
    // falls in that span.
    if (turnSecondsLeft_ > kHurrySeconds) {
        QPointer<MiniTable> self(this);
        scheduler.After(this, turnSecondsLeft_ - kHurrySeconds, [self] {
            // Checked again when the timer fires, because the player may have brought this table
            // to the front in the meantime.
            if (self && self->scalePunch_ && !self->InFront())
                self->manager_.CallPlayer(*self);
        });
    }
}

void MiniTable::SetBackground(Background background)
{
    imgTable_ = background;
    Notify();
}

// Changes both the id that pushes are filtered by and the record's id, which Subscribe and InFront
// read.
void MiniTable::SetRoomId(const QString& id)
{
    roomId_ = id;
    miniTableRoomData.roomId = id;
    Notify();
}

void MiniTable::HideAllCards()
{
    for (auto& view : Cards)
        view->SetShown(false);
}

// Adds to listeners_ without clearing it, so the tile must not be listening already; Show guards
// this with shown_, and ReSubscribeRoom calls StopListening first. Without a connection nothing is
// registered, and a later ReSubscribeRoom finds socket_ null and tries again.
void MiniTable::Listen()
{
    sio::Manager* connection = manager_.connection().socketManager();
    if (!connection) {
        Log::Debug(QStringLiteral("MiniTable ") + roomId_ + QStringLiteral(": no connection to listen on"));
        return;
    }
    socket_ = connection->socket(Namespace());
    using Handler = void (MiniTable::*)(const Json::Args&);
    const std::pair<QString, Handler> handlers[] = {
        {E::OnTurnTimer, &MiniTable::OnTurnTimerReceived},
        {E::PlayerAction, &MiniTable::OnPlayerActionReceived},
        {E::OnPlayerCards, &MiniTable::OnPlayerCardsReceived},
        {E::GameFinished, &MiniTable::OnGameFinishedReceived},
        {E::ResetGame, &MiniTable::OnResetGameReceived},
        {E::PlayerLeft, &MiniTable::OnPlayerLeftReceived},
        {E::IAmBack, &MiniTable::OnIdealPlayerReceived},
        {E::OnSwitchRoom, &MiniTable::OnSwitchRoomReceived},
        {E::OnSngTournamentFinished, &MiniTable::OnTournamentFinishedReceived},
        {E::RegularTournamentFinished, &MiniTable::OnTournamentFinishedReceived},
    };
    for (const auto& [event, handler] : handlers) {
        listeners_.push_back(socket_->on(event, [this, event = event, handler = handler](const Json::Args& packet) {
            // The packet is turned into text only when logging is on, which spares that work on
            // each push.
            if (Log::Enabled())
                Log::Received(event, PacketText(packet));
            if (!shown_)
                return;
            // A handler may remove this tile; nothing touches the tile after it returns.
            (this->*handler)(packet);
        }));
    }
}

void MiniTable::StopListening()
{
    if (socket_) {
        // Removes by id, since the namespace socket may be shared and other listeners on it have
        // to stay.
        for (const auto id : listeners_)
            socket_->off(id);
    }
    listeners_.clear();
    socket_.clear();
}

void MiniTable::Subscribe()
{
    // The acknowledgement is not examined: a reconnection subscribes the tile again anyway.
    manager_.requests().SubscribeMiniTable(Namespace(), miniTableRoomData.roomId, {});
}

// --- Pushed events -------------------------------------------------------------------------------

void MiniTable::OnTurnTimerReceived(const Json::Args& packet)
{
    const auto turn = Json::DecodePacketText<OnTurnTimer>(packet);
    if (!turn) {
        Log::Error(u"MiniTable.OnTurnTimerReceived", turn.error());
        return;
    }
    if (!ForThisTile(turn->roomId))
        return;
    // A turn timer for anybody else also means the player's own turn is over, so it ends the pulse
    // and the hurry call.
    if (IsOwn(turn->playerId))
        StartOwnTurn(turn->timer, turn->maxTimer);
    else
        SetPulse(false);
}

void MiniTable::OnPlayerActionReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<PlayerAction>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnPlayerActionReceived", record.error());
        return;
    }
    if (!ForThisTile(record->roomId))
        return;
    // An action by any player at this table ends the pulse, but only the player's own fold hides
    // the cards.
    SetPulse(false);
    if (IsOwn(record->action.playerId) && record->action.action == int(PokerPlayerAction::Fold))
        HideAllCards();
}

void MiniTable::OnPlayerCardsReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<PlayerCards>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnPlayerCardsReceived", record.error());
        return;
    }
    if (!ForThisTile(record->roomId) || !IsOwn(record->playerId))
        return;
    // Counts the views filled from the left. Two codes fill views 0 and 1, and the last loop hides
    // 2 and 3, which may still show an earlier hand; codes beyond the fourth are ignored.
    int shownCount = 0;
    for (const QString& code : record->cards) {
        if (shownCount >= kCardCount)
            break;
        PokerCard& view = *Cards[size_t(shownCount)];
        // A malformed code ends the drawing: that view and the ones after it stay hidden.
        if (!view.DisplayCardWithoutAnimation(code)) {
            Log::Error(u"MiniTable.OnPlayerCardsReceived", QStringLiteral("not a card: ") + code);
            break;
        }
        view.SetShown(true);
        ++shownCount;
    }
    for (int i = shownCount; i < kCardCount; ++i)
        Cards[size_t(i)]->SetShown(false);
}

void MiniTable::OnGameFinishedReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<PokerGameWinner>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnGameFinishedReceived", record.error());
        return;
    }
    if (ForThisTile(record->roomId)) {
        HideAllCards();
        SetPulse(false);
    }
}

void MiniTable::OnResetGameReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<ResetGame>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnResetGameReceived", record.error());
        return;
    }
    // Only the cards go; unlike the end of a hand, a reset leaves a running pulse alone.
    if (ForThisTile(record->roomId))
        HideAllCards();
}

void MiniTable::OnPlayerLeftReceived(const Json::Args& packet)
{
    // Only a room id that is there and names another room makes the event someone else's.
    if (!RoomCheck::PassesPacket(RoomCheck::Rule::SameIfPresent, packet, roomId_))
        return;
    const QJsonObject record = packet.array().last().toObject();
    // A missing playerId reads as an empty string, which IsOwn never accepts.
    if (IsOwn(record.value(QStringLiteral("playerId")).toString()))
        HideAllCards();
}

void MiniTable::OnIdealPlayerReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<IAmBack>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnIdealPlayerReceived", record.error());
        return;
    }
    // Only a true status clears the tile; a false one leaves cards and pulse as they are.
    if (ForThisTile(record->roomId) && IsOwn(record->playerId) && record->status) {
        HideAllCards();
        SetPulse(false);
    }
}

void MiniTable::OnSwitchRoomReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<RegularTournament>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnSwitchRoomReceived", record.error());
        return;
    }
    if (!ForThisTile(record->roomId))
        return;
    const QString newRoomId = record->newRoomId;
    // A move without a destination, or to the room the tile already follows, changes nothing.
    if (newRoomId.isEmpty() || newRoomId == roomId_)
        return;
    bool otherTileExists = false;
    for (MiniTable* tile : manager_.MiniTables())
        otherTileExists = otherTileExists || (tile != this && tile->miniTableRoomData.roomId == newRoomId);
    if (otherTileExists) {
        // The player already has a tile for the new room: the two merge, this one goes.
        manager_.DeselectAllTableSelection();
        manager_.TableSelection(newRoomId);
        manager_.RemoveTile(*this);
        return;
    }
    // The manager must be told while roomId_ still holds the old id, which it looks up in its own
    // list. It renames the list entry and the record; SetRoomId then renames the filter.
    manager_.ReplaceMiniTableRoomId(roomId_, newRoomId);
    SetRoomId(newRoomId);
}

void MiniTable::OnTournamentFinishedReceived(const Json::Args& packet)
{
    const auto record = Json::DecodePacketText<TournamentFinished>(packet);
    if (!record) {
        Log::Error(u"MiniTable.OnTournamentFinishedReceived", record.error());
        return;
    }
    // An empty id never matches here, unlike in ForThisTile. Otherwise an event without a
    // tournament id would remove a cash tile whose own tournamentId is empty.
    const bool sameRoom = !record->roomId.isEmpty() && record->roomId == roomId_;
    const bool sameTournament = !record->tournamentId.isEmpty()
                                && record->tournamentId == miniTableRoomData.tournamentId;
    if (sameRoom || sameTournament)
        manager_.RemoveTile(*this);
}
